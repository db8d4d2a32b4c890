#include "AuthBloc.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/Repository.h"
#include "utilities/AppGlobals.h"

#include <QDebug>

AuthBloc::AuthBloc(PreferencesStore& preferences, AppGlobals& globals,
                   RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_globals(globals),
      m_repositories(std::move(repositories))
{}

void AuthBloc::announce(bool valid)
{
    m_sessionState = valid ? 1 : 2;
    emit isSessionValid(valid);
}

QCoro::Task<bool> AuthBloc::openSession(QString loginname, QString sessionId)
{
    SharedPref pref(m_preferences);
    if (!pref.addStringValueToSF(PrefKey::token, sessionId)) {
        co_return false;
    }
    m_token = sessionId;
    if (!pref.addStringValueToSF(PrefKey::sessionId, sessionId) ||
        !pref.addStringValueToSF(PrefKey::loginname, loginname)) {
        co_return false;
    }
    m_globals.setLoginname(loginname);
    announce(true);
    co_return true;
}

void AuthBloc::restoreSession()
{
    m_token = SharedPref(m_preferences).getStringValueSF(PrefKey::token).value_or(QString());
    announce(!m_token.isEmpty());
}

QCoro::Task<bool> AuthBloc::closeSession()
{
    SharedPref pref(m_preferences);
    pref.removeValueSF(PrefKey::token);
    pref.removeValueSF(PrefKey::userData);
    // Never fails: an unreachable service is logged by the client and the logout goes on.
    const auto repository = m_repositories();
    co_await repository->deleteSession();
    if (!pref.addStringValueToSF(PrefKey::sessionId, QString())) {
        co_return false;
    }
    announce(false);
    co_return true;
}
