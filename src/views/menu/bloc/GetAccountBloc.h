/*
 * Declares a QML-visible account loader whose state is one Kind, an error text and the last loaded
 * record. Every property is re-read on the single stateChanged signal. Loads start only through
 * fetchAccData, which passes its one event through a SerialEvents member.
 */
#pragma once

#include "records/AccountModel.h"
#include "views/shared/SerialEvents.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class Repository;

// Loads the account record that decides the user's tabs and tiles.
class GetAccountBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString vorname READ vorname NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(bool isMieter READ isMieter NOTIFY stateChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen NOTIFY stateChanged)
public:
    // InitState until the first fetch; after that Loading, then Loaded or Error, for each load.
    enum class Kind { GetAccountInitState, GetAccountLoading, GetAccountLoaded, GetAccountError };
    Q_ENUM(Kind)

    using RepositoryFactory = std::function<std::unique_ptr<Repository>()>;

    // The factory is called once per load, and its result is dereferenced without a check, so it
    // must return a repository.
    explicit GetAccountBloc(RepositoryFactory repositories, QObject* parent = nullptr);
    ~GetAccountBloc() override;

    Kind kind() const { return m_kind; }
    // Both are false while the state is initial or loading.
    bool isLoaded() const { return m_kind == Kind::GetAccountLoaded; }
    bool isFailed() const { return m_kind == Kind::GetAccountError; }
    QString errorText() const { return m_errorText; }
    // The last loaded record; kept through a later loading or error.
    const std::optional<AccountModel>& account() const { return m_account; }
    // These four read the kept record, so they keep their values during a reload or after an
    // error; without a record they are empty or false.
    QString vorname() const;
    QString name() const;
    bool isMieter() const;
    bool kannAblesen() const;

    // The only event: load the account (again).
    Q_INVOKABLE void fetchAccData();

signals:
    void stateChanged();

private:
    enum class Event { fetchAccData };

    QCoro::Task<> loadAccount();
    // Sets the kind and the error text together and emits once.
    void emitState(Kind kind, QString errorText = {});

    RepositoryFactory m_repositories;
    Kind m_kind = Kind::GetAccountInitState;
    QString m_errorText;
    std::optional<AccountModel> m_account;
    // Declared last, so it is constructed after the factory its handler relies on.
    SerialEvents<Event> m_events;
};
