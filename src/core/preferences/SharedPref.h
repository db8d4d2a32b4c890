#pragma once

#include "preferences/AppTheme.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class PreferencesStore;

// The application's view of the preferences store: it reaches the store it was given on every
// call.
class SharedPref
{
public:
    explicit SharedPref(PreferencesStore& store);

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

    // Dark when none is stored; none when the stored text names no theme.
    std::optional<AppTheme> theme() const;
    void saveTheme(AppTheme theme);
    static std::optional<AppTheme> getThemeFromString(const QString& text);

private:
    PreferencesStore& m_store;
};
