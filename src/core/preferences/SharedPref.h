#pragma once

#include "preferences/AppTheme.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class PreferencesStore;

// The application's view of the preferences store. Instances reach the store they were given
// on every call; the theme functions use the store that init() loaded at start-up.
class SharedPref
{
public:
    explicit SharedPref(PreferencesStore& store);

    static void init(PreferencesStore& store);
    static PreferencesStore* prefs();

    // Writes return once the value is written; false when the platform store refused it.
    bool addStringValueToSF(const QString& key, const QString& value);
    std::optional<QString> getStringValueSF(const QString& key) const;
    bool addBoolToSF(const QString& key, bool value);
    std::optional<bool> getBoolValueSF(const QString& key) const;
    void removeValueSF(const QString& key);

    // The last account object received from the service, kept under "userData".
    bool addJsonToSF(const nlohmann::ordered_json& value);
    // Throws JsonDecodeError when the stored text is not JSON or nests too deep.
    std::optional<nlohmann::ordered_json> getJsonSF() const;

    static std::optional<AppTheme> getTheme();
    static void saveTheme(AppTheme theme);
    static std::optional<AppTheme> getThemeFromString(const QString& text);

private:
    PreferencesStore& m_store;
};
