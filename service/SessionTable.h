#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <optional>

// Open sessions, kept in memory: a restart of the service ends them all, as it would on a
// real service. A session expires when it has not been used for the idle time.
class SessionTable
{
public:
    struct Session
    {
        qint64 userId = 0;
        QString login; // as the user typed it at login
        qint64 lastUsedMs = 0;
    };

    explicit SessionTable(int idleSeconds);

    QString open(qint64 userId, const QString& login);
    // The session if it is still open and was opened for `login` (case-insensitive); only
    // then does using it restart its idle time.
    std::optional<Session> use(const QString& id, const QString& login);
    bool close(const QString& id);
    int closeAll();

private:
    bool expired(const Session& session) const;

    QHash<QString, Session> m_sessions;
    QElapsedTimer m_clock;
    qint64 m_idleMs;
};
