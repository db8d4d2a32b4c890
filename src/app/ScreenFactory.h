#pragma once

#include <QObject>

class ZelvoraApplication;

// Builds the state that a screen owns for as long as it is shown, wired to the application's
// services; the screen passes itself as parent.
class ScreenFactory : public QObject
{
    Q_OBJECT
public:
    explicit ScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);

    // QML sees them as plain objects; their properties are what screens bind to.
    Q_INVOKABLE QObject* loginScreenState(QObject* screen);
    Q_INVOKABLE QObject* getAccountBloc(QObject* screen);
    Q_INVOKABLE QObject* menuBloc(QObject* screen);
    Q_INVOKABLE QObject* homeScreenState(QObject* screen);
    Q_INVOKABLE QObject* settingScreenState(QObject* screen);
    Q_INVOKABLE QObject* statisticsScreenState(QObject* screen);

    // The connection and session check of a fresh API client, started and not awaited: an
    // expired session logs the user out.
    Q_INVOKABLE void checkConnection();

private:
    ZelvoraApplication& m_application;
};
