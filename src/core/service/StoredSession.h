#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class PreferencesStore;
class Repository;

// The session as the preferences keep it between runs: the token the root screen looks for,
// the session id every request carries and the login it belongs to.
class StoredSession
{
public:
    explicit StoredSession(PreferencesStore& preferences);

    // False when the preferences could not be written.
    bool open(const QString& loginname, const QString& sessionId);
    QString token() const;
    // Forgets the session here at once, then ends it on the service through the given client,
    // which the coroutine keeps until it is done (an unreachable service is logged by the
    // client and the logout goes on). False when the preferences could not be written.
    QCoro::Task<bool> close(std::unique_ptr<Repository> client);

private:
    PreferencesStore& m_preferences;
};
