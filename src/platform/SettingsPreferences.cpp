/*
 * Keeps preferences in QSettings: the application's default store, or a given INI file. Reads
 * return nullopt for absent keys. Each set is written to storage at once and reports through its
 * return value whether that write succeeded.
 */
#include "SettingsPreferences.h"

#include <QDebug>

// Uses the application's default QSettings location and format.
SettingsPreferences::SettingsPreferences(QObject* parent) : PreferencesStore(parent) {}

SettingsPreferences::SettingsPreferences(const QString& iniFile, QObject* parent)
    : PreferencesStore(parent), m_settings(iniFile, QSettings::IniFormat)
{}

std::optional<QString> SettingsPreferences::string(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    // An invalid variant means the key is absent, which keeps it apart from a stored empty string.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Ini files hand booleans back as the strings "true"/"false".
    return value.toBool();
}

bool SettingsPreferences::contains(const QString& key) const
{
    return m_settings.contains(key);
}

bool SettingsPreferences::setString(const QString& key, const QString& value)
{
    m_settings.setValue(key, value);
    return flush();
}

bool SettingsPreferences::setBoolean(const QString& key, bool value)
{
    m_settings.setValue(key, value);
    return flush();
}

void SettingsPreferences::remove(const QString& key)
{
    // Not flushed here: a removal completes without waiting for the write.
    m_settings.remove(key);
}

bool SettingsPreferences::flush()
{
    // sync also writes removals still pending from remove, and status reports the result of that
    // write.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError) {
        qWarning().noquote() << "Preferences could not be written to" << m_settings.fileName();
        return false;
    }
    return true;
}
