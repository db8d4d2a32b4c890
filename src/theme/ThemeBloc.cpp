/*
 * Turns theme events into the published brightness state and lets screens pick light or dark.
 */
#include "ThemeBloc.h"

ThemeBloc::ThemeBloc(QObject* parent) : QObject(parent) {}

void ThemeBloc::add(ThemeEvent event)
{
    m_state = ThemeState{appThemeData(event.appTheme)};
    // Emitted on every event, also when the brightness did not change.
    emit stateChanged(m_state);
}

void ThemeBloc::selectLight(bool light)
{
    add({light ? AppTheme::lightTheme : AppTheme::darkTheme});
}

#include "moc_ThemeBloc.cpp"
