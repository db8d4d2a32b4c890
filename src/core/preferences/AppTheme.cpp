/*
 * Maps each theme to its stored text and brightness; the switch covers every enumerator, hence
 * Q_UNREACHABLE after it.
 */
#include "AppTheme.h"

QString appThemeText(AppTheme theme)
{
    switch (theme) {
    case AppTheme::lightTheme:
        return QStringLiteral("AppTheme.lightTheme");
    case AppTheme::darkTheme:
        return QStringLiteral("AppTheme.darkTheme");
    }
    Q_UNREACHABLE();
}

Brightness appThemeData(AppTheme theme)
{
    return theme == AppTheme::lightTheme ? Brightness::light : Brightness::dark;
}
