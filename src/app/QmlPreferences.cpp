/*
 * Each call wraps the shared store in a fresh SharedPref and forwards to it. A read of a missing
 * key gives an empty string, or the caller's fallback for booleans.
 */
#include "QmlPreferences.h"

#include "preferences/SharedPref.h"

QmlPreferences::QmlPreferences(PreferencesStore& store, QObject* parent)
    : QObject(parent), m_store(store)
{}

bool QmlPreferences::setString(const QString& key, const QString& value)
{
    return SharedPref(m_store).addStringValueToSF(key, value);
}

QString QmlPreferences::getString(const QString& key) const
{
    return SharedPref(m_store).getStringValueSF(key).value_or(QString());
}

bool QmlPreferences::setBool(const QString& key, bool value)
{
    return SharedPref(m_store).addBoolToSF(key, value);
}

bool QmlPreferences::getBool(const QString& key, bool fallback) const
{
    // Example: getBool("x", true) on a store without "x" returns true.
    return SharedPref(m_store).getBoolValueSF(key).value_or(fallback);
}
