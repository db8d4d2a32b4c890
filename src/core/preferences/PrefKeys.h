#pragma once

// Keys of the preferences store; other screens hand state over through them.
namespace PrefKey {
inline constexpr const char* token = "token";
inline constexpr const char* sessionId = "sessionId";
inline constexpr const char* loginname = "loginname";
inline constexpr const char* userData = "userData";
inline constexpr const char* selectedTheme = "key_selected_theme";
inline constexpr const char* rememberMe = "remember_me";
inline constexpr const char* lsNr = "lsNr";
inline constexpr const char* wohnungIdent = "wohnungIdent";
inline constexpr const char* zaehlerIdent = "zaehlerIdent";
inline constexpr const char* zwSaveDate = "zwSaveDate";
inline constexpr const char* zwSaveWert = "zwSaveWert";
inline constexpr const char* searchLS = "searchLS";
inline constexpr const char* zwDialog = "zwDialog";
// The reading screen moves on to the next meter after a kept save.
inline constexpr const char* saveAndNext = "saveAndNext";
} // namespace PrefKey

// Not a preference: the remembered password lives in the protected credential store.
namespace CredentialKey {
inline constexpr const char* password = "password";
} // namespace CredentialKey
