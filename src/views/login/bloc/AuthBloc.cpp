/*
 * Keeps the session token read through StoredSession. Before each isSessionValid is emitted, it
 * records the announcement in sessionState, so a binding made later can still read the last state.
 */
#include "AuthBloc.h"

#include "service/Repository.h"
#include "service/StoredSession.h"
#include "views/shared/SessionValues.h"

#include <QPointer>

AuthBloc::AuthBloc(PreferencesStore& preferences, SessionValues& session,
                   RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_session(session),
      m_repositories(std::move(repositories))
{}

void AuthBloc::announce(bool valid)
{
    m_sessionState = valid ? 1 : 2;
    emit isSessionValid(valid);
}

QCoro::Task<bool> AuthBloc::openSession(QString loginname, QString sessionId)
{
    // The token is read again even when opening fails, so it shows what the preferences hold now.
    const bool stored = StoredSession(m_preferences).open(loginname, sessionId);
    m_token = StoredSession(m_preferences).token();
    if (!stored) {
        co_return false;
    }
    m_session.setLoginname(loginname);
    announce(true);
    co_return true;
}

void AuthBloc::restoreSession()
{
    m_token = StoredSession(m_preferences).token();
    announce(!m_token.isEmpty());
}

QCoro::Task<bool> AuthBloc::closeSession()
{
    // After the awaited close this object may be gone; a null guard then skips the announcement.
    const QPointer<AuthBloc> self(this);
    const bool closed = co_await StoredSession(m_preferences).close(m_repositories());
    if (!self || !closed) {
        co_return false;
    }
    announce(false);
    co_return true;
}

#include "moc_AuthBloc.cpp"
