#pragma once

#include "preferences/PreferencesStore.h"

#include <QSettings>

// Preferences in the platform's native settings store (registry, plist, ini file). Where that
// is a plain file, it and its folder are readable by the user only: they hold the login name
// and session data.
class SettingsPreferences : public PreferencesStore
{
    Q_OBJECT
public:
    explicit SettingsPreferences(QObject* parent = nullptr);
    // For tests and tools: an explicit ini file.
    explicit SettingsPreferences(const QString& iniFile, QObject* parent = nullptr);

    std::optional<QString> string(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    bool contains(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool setBoolean(const QString& key, bool value) override;
    void remove(const QString& key) override;

private:
    bool flush();
    void keepPrivate();

    mutable QSettings m_settings;
};
