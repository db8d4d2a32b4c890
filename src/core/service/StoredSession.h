#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class PreferencesStore;
class SessionClient;

// The session as the preferences keep it between runs: the token the root screen looks for,
// the session id every request carries and the login it belongs to.
class StoredSession
{
public:
    explicit StoredSession(PreferencesStore& preferences);

    // False when the preferences could not be written.
    bool open(const QString& loginname, const QString& sessionId);
    QString token() const;
    // Forgets the session here at once, then ends it on the service (an unreachable service is
    // logged by the client and the logout goes on). False when the preferences could not be
    // written.
    QCoro::Task<bool> close(SessionClient& session);

private:
    PreferencesStore& m_preferences;
};
