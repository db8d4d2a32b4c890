#pragma once

#include "preferences/AppTheme.h"

#include <QObject>

struct ThemeEvent
{
    AppTheme appTheme;
};

struct ThemeState
{
    Brightness themeData = Brightness::dark;
};

// The theme the whole application is drawn in. Every event publishes a state, also one that
// does not change the brightness.
class ThemeBloc : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY stateChanged)
public:
    explicit ThemeBloc(QObject* parent = nullptr);

    const ThemeState& state() const { return m_state; }
    bool isDark() const { return m_state.themeData == Brightness::dark; }

    void add(ThemeEvent event);
    // For screens: switch to the light theme or back to the dark one.
    Q_INVOKABLE void selectLight(bool light);

signals:
    void stateChanged(const ThemeState& state);

private:
    ThemeState m_state;
};
