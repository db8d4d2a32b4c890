#include "StoredSession.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/Repository.h"

StoredSession::StoredSession(PreferencesStore& preferences) : m_preferences(preferences) {}

bool StoredSession::open(const QString& loginname, const QString& sessionId)
{
    SharedPref pref(m_preferences);
    return pref.addStringValueToSF(PrefKey::token, sessionId) &&
           pref.addStringValueToSF(PrefKey::sessionId, sessionId) &&
           pref.addStringValueToSF(PrefKey::loginname, loginname);
}

QString StoredSession::token() const
{
    return SharedPref(m_preferences).getStringValueSF(PrefKey::token).value_or(QString());
}

QCoro::Task<bool> StoredSession::close(std::unique_ptr<Repository> client)
{
    SharedPref pref(m_preferences);
    pref.removeValueSF(PrefKey::token);
    pref.removeValueSF(PrefKey::userData);
    co_await client->session().deleteSession();
    // Not asked to remember it, the login leaves with its session (ended with it above): for
    // a PIN login the name is the credential.
    if (!pref.getBoolValueSF(PrefKey::rememberMe).value_or(false)) {
        pref.removeValueSF(PrefKey::loginname);
    }
    co_return pref.addStringValueToSF(PrefKey::sessionId, QString());
}
