/*
 * Forwards every getter and setter straight to the PreferencesStore it was given; only the account
 * data and the theme are encoded as JSON text before storing and decoded after reading.
 */
#include "SharedPref.h"

#include "json/BoundedJson.h"
#include "json/JsonDecodeError.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"

SharedPref::SharedPref(PreferencesStore& store) : m_store(store) {}

bool SharedPref::addStringValueToSF(const QString& key, const QString& value)
{
    return m_store.setString(key, value);
}

std::optional<QString> SharedPref::getStringValueSF(const QString& key) const
{
    return m_store.string(key);
}

bool SharedPref::addBoolToSF(const QString& key, bool value)
{
    return m_store.setBoolean(key, value);
}

std::optional<bool> SharedPref::getBoolValueSF(const QString& key) const
{
    return m_store.boolean(key);
}

void SharedPref::removeValueSF(const QString& key)
{
    m_store.remove(key);
}

bool SharedPref::addJsonToSF(const nlohmann::ordered_json& value)
{
    // Stored as compact JSON text; ordered_json keeps members in the order they were inserted.
    return m_store.setString(PrefKey::userData, QString::fromStdString(value.dump()));
}

std::optional<nlohmann::ordered_json> SharedPref::getJsonSF() const
{
    const auto text = m_store.string(PrefKey::userData);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    // Read back with the same depth limit as service answers; a failure throws, while an absent
    // key gives none.
    auto json = BoundedJson::parse(text->toStdString(), &error);
    if (json.is_discarded()) {
        throw JsonDecodeError("The stored account data is no JSON: " + error);
    }
    return json;
}

std::optional<AppTheme> SharedPref::theme() const
{
    const auto stored = m_store.string(PrefKey::selectedTheme);
    if (!stored) {
        return AppTheme::darkTheme;
    }
    // The theme is kept as a JSON string literal, quotes included; parsing without exceptions
    // turns malformed text into a discarded value, which fails the string test and yields none.
    const auto decoded = nlohmann::json::parse(stored->toStdString(), nullptr, false);
    if (!decoded.is_string()) {
        return std::nullopt;
    }
    return getThemeFromString(QString::fromStdString(decoded.get<std::string>()));
}

void SharedPref::saveTheme(AppTheme theme)
{
    // Encoding as a JSON string makes dump() add the quotes theme() expects.
    const nlohmann::json encoded = appThemeText(theme).toStdString();
    m_store.setString(PrefKey::selectedTheme, QString::fromStdString(encoded.dump()));
}

std::optional<AppTheme> SharedPref::getThemeFromString(const QString& text)
{
    // Exact, case-sensitive comparison against each theme's stored text.
    for (const AppTheme theme : allAppThemes) {
        if (appThemeText(theme) == text) {
            return theme;
        }
    }
    return std::nullopt;
}
