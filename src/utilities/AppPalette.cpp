/*
 * Re-emits the ThemeBloc's state changes as themeChanged and reports light whenever the bloc is
 * not dark.
 */
#include "AppPalette.h"

#include "utilities/ThemeBloc.h"

AppPalette::AppPalette(ThemeBloc& theme, QObject* parent) : QObject(parent), m_theme(theme)
{
    connect(&m_theme, &ThemeBloc::stateChanged, this, &AppPalette::themeChanged);
}

bool AppPalette::isLight() const
{
    return !m_theme.isDark();
}
