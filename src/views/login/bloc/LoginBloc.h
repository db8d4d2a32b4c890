#pragma once

#include "common/Result.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AuthBloc;
class MessageSink;
class Repository;

// The state of the login form: the two inputs with their validation, the loading flag and the
// login that ends in an open session.
class LoginBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by LoginScreenState")
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password NOTIFY passwordChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordChanged)
public:
    enum class LoginResult { SessionOpened, Refused, Failed };

    static constexpr const char* failedMessage =
        "Login Fehlgeschlagen! Nutzername oder Passwort falsch.";

    LoginBloc(std::unique_ptr<Repository> repository, AuthBloc& authBloc, MessageSink& messages,
              QObject* parent = nullptr);
    ~LoginBloc() override;

    // Last typed texts and their validation ("" when valid or nothing typed yet).
    QString username() const { return m_username.value_or(QString()); }
    QString usernameError() const { return m_usernameError; }
    QString password() const { return m_password.value_or(QString()); }
    QString passwordError() const { return m_passwordError; }

    Q_INVOKABLE void changeUsername(const QString& text);
    Q_INVOKABLE void changePassword(const QString& text);
    // A missing argument is taken from the last typed text. Does nothing while a login runs.
    void submit(std::optional<QString> username = std::nullopt,
                std::optional<QString> password = std::nullopt);
    // Failed carries the client's "Authentication Error" in error.
    QCoro::Task<Result<LoginResult>> login(QString username, QString password, bool showError);

signals:
    void usernameChanged();
    void passwordChanged();
    // Keeps no last value.
    void loading(bool isLoading);

private:
    void forgetPassword();

    std::shared_ptr<Repository> m_repository;
    AuthBloc& m_authBloc;
    MessageSink& m_messages;
    std::optional<QString> m_username;
    std::optional<QString> m_password;
    QString m_usernameError;
    QString m_passwordError;
    bool m_loginRunning = false;
};
