#pragma once

#include <QString>

#include <array>

enum class AppTheme { lightTheme, darkTheme };

enum class Brightness { light, dark };

inline constexpr std::array<AppTheme, 2> allAppThemes{AppTheme::lightTheme, AppTheme::darkTheme};

// "AppTheme.lightTheme" / "AppTheme.darkTheme": the form stored in the preferences.
QString appThemeText(AppTheme theme);

// The brightness each theme applies.
Brightness appThemeData(AppTheme theme);
