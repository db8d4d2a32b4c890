#include "SettingsPreferences.h"

#include "store/OwnerOnlyFiles.h"

#include <QDebug>
#include <QFileInfo>

SettingsPreferences::SettingsPreferences(QObject* parent) : PreferencesStore(parent)
{
    keepPrivate();
}

SettingsPreferences::SettingsPreferences(const QString& iniFile, QObject* parent)
    : PreferencesStore(parent), m_settings(iniFile, QSettings::IniFormat)
{
    keepPrivate();
}

// Created owner-only before the first write: the settings are saved through a temporary file
// that takes over the mode of the file it replaces.
void SettingsPreferences::keepPrivate()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool plainFile = true;
#else
    const bool plainFile = m_settings.format() == QSettings::IniFormat;
#endif
    if (!plainFile) {
        return;
    }
    const QString file = m_settings.fileName();
    if (!OwnerOnlyFiles::ensureDirectory(QFileInfo(file).absolutePath()) ||
        !OwnerOnlyFiles::ensureFile(file)) {
        qWarning().noquote() << "Preferences file" << file << "cannot be created";
    }
}

std::optional<QString> SettingsPreferences::string(const QString& key) const
{
    const QVariant value = m_settings.value(key);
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
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError) {
        qWarning().noquote() << "Preferences could not be written to" << m_settings.fileName();
        return false;
    }
    return true;
}

#include "moc_SettingsPreferences.cpp"
