/*
 * Declares the state the login screen binds to. Services bundles its dependencies: credentials,
 * scanner and theme are checked for null before use, while preferences, messages and platform are
 * dereferenced without a check. The bloc is moved out of Services into m_bloc at construction.
 * Each Q_INVOKABLE action starts the matching coroutine and drops its task.
 */
#pragma once

#include "views/login/bloc/LoginBloc.h"
#include "views/login/bloc/UpdateLinks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class PlatformFacts;
class BarcodeScanner;
class CredentialStore;
class MessageSink;
class PreferencesStore;
class Repository;
class ThemeBloc;

// The login screen's own state: the two-step flow, the remembered credentials, the version
// check and the QR login. The screen binds to it; the form validation lives in LoginBloc.
class LoginScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(LoginBloc* bloc READ bloc CONSTANT)
    Q_PROPERTY(QString usernameText READ usernameText WRITE setUsernameText NOTIFY fieldsChanged)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordShown READ passwordShown NOTIFY passwordShownChanged)
    Q_PROPERTY(bool rememberMe READ rememberMe WRITE setRememberMe NOTIFY rememberMeChanged)
    Q_PROPERTY(bool passwordFocus READ passwordFocus NOTIFY passwordFocusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool lightTheme READ lightTheme NOTIFY lightThemeChanged)
    Q_PROPERTY(QString updateDialogText READ updateDialogText NOTIFY updateDialogChanged)
    Q_PROPERTY(bool updateDialogShown READ updateDialogShown NOTIFY updateDialogChanged)
public:
    struct Services
    {
        // Called for each version check, so each check gets a repository of its own.
        std::function<std::unique_ptr<Repository>()> repositories;
        // Empty after construction, because the constructor moves it into m_bloc.
        std::unique_ptr<LoginBloc> bloc;
        PreferencesStore* preferences = nullptr;
        MessageSink* messages = nullptr;
        CredentialStore* credentials = nullptr;
        BarcodeScanner* scanner = nullptr;
        ThemeBloc* theme = nullptr;
        PlatformFacts* platform = nullptr;
        // The store and website targets that updateNow opens, chosen by platform.
        UpdateLinks updateLinks;
    };

    explicit LoginScreenState(Services services, QObject* parent = nullptr);
    ~LoginScreenState() override;

    LoginBloc* bloc() const { return m_bloc.get(); }
    QString usernameText() const { return m_username; }
    void setUsernameText(const QString& text);
    QString passwordText() const { return m_password; }
    void setPasswordText(const QString& text);
    bool passwordShown() const { return m_passwordShown; }
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool remember);
    bool passwordFocus() const { return m_passwordFocus; }
    bool loading() const { return m_loading; }
    bool lightTheme() const { return m_lightTheme; }
    QString updateDialogText() const { return m_updateDialogText; }
    // The dialog is shown exactly while its text is not empty; updateNow clears it.
    bool updateDialogShown() const { return !m_updateDialogText.isEmpty(); }

    // Version check, restored credentials, theme; then follows the application's returns to
    // the foreground.
    Q_INVOKABLE void start();
    // "Anmelden" and Enter in either field.
    Q_INVOKABLE void submitFunction();
    Q_INVOKABLE void qrButton();
    // Each call starts a new request, so checks may overlap.
    Q_INVOKABLE void checkVersion();
    // "Updaten" in the update dialog.
    Q_INVOKABLE void updateNow();
    Q_INVOKABLE void keyboardVisibilityChanged(bool visible);

    // The awaitable forms of the operations above, for tests and for each other.
    QCoro::Task<void> startScreen();
    // Returns at once while loading is true.
    QCoro::Task<void> submit();
    QCoro::Task<void> qrLogin();
    QCoro::Task<void> runVersionCheck();

signals:
    void fieldsChanged();
    void passwordShownChanged();
    void rememberMeChanged();
    void passwordFocusChanged();
    void loadingChanged();
    void lightThemeChanged();
    void updateDialogChanged();

private:
    QCoro::Task<void> restoreCredentials();
    void saveCredentials();
    void applyStoredTheme();
    void setPasswordShown(bool shown);
    void setFields(const QString& username, const QString& password);
    void openUpdateTarget();

    Services m_services;
    // Declared after m_services, which is initialized first, so it can take over m_services.bloc.
    std::unique_ptr<LoginBloc> m_bloc;
    // The texts as entered here; LoginBloc gets copies only through changeUsername and
    // changePassword.
    QString m_username;
    QString m_password;
    // False means the first step, which asks for the name only.
    bool m_passwordShown = false;
    bool m_rememberMe = false;
    bool m_passwordFocus = false;
    bool m_loading = false;
    bool m_lightTheme = false;
    // Set by the first startScreen, which turns any later call into a no-op.
    bool m_started = false;
    QString m_updateDialogText;
    QString m_lastScanResult;
};
