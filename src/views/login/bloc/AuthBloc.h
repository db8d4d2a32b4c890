#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class PreferencesStore;
class Repository;
class SessionValues;

// The session: opened after a login, restored at start, closed on logout or when the service
// reports it expired. Every change is announced on isSessionValid, which switches the root.
class AuthBloc : public QObject
{
    Q_OBJECT
    // The last announcement for the root screen: 0 none yet, 1 open, 2 closed.
    Q_PROPERTY(int sessionState READ sessionState NOTIFY isSessionValid)
public:
    using RepositoryFactory = std::function<std::unique_ptr<Repository>()>;

    AuthBloc(PreferencesStore& preferences, SessionValues& session, RepositoryFactory repositories,
             QObject* parent = nullptr);

    const QString& token() const { return m_token; }
    int sessionState() const { return m_sessionState; }

    // False, without an announcement, when the preferences could not be written.
    QCoro::Task<bool> openSession(QString loginname, QString sessionId);
    void restoreSession();
    QCoro::Task<bool> closeSession();

signals:
    // Keeps no last value: a listener sees only what is announced after it connected.
    void isSessionValid(bool valid);

private:
    void announce(bool valid);

    PreferencesStore& m_preferences;
    SessionValues& m_session;
    RepositoryFactory m_repositories;
    QString m_token;
    int m_sessionState = 0;
};
