#pragma once

#include "platform/barcode/CameraScanSession.h"
#include "views/consumption/bloc/StatisticsScreenState.h"
#include "views/login/bloc/LoginScreenState.h"
#include "views/main/bloc/HomeScreenState.h"
#include "views/menu/bloc/GetAccountBloc.h"
#include "views/menu/bloc/MenuBloc.h"
#include "views/menu/bloc/SettingScreenState.h"

#include <QObject>

class ZelvoraApplication;

// Builds the state that a screen owns for as long as it is shown, wired to the application's
// services; the screen passes itself as parent.
class ScreenFactory : public QObject
{
    Q_OBJECT
    // The camera scanner's session, which the root window shows while a scan runs.
    Q_PROPERTY(CameraScanSession* cameraScan READ cameraScan CONSTANT)
public:
    explicit ScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);

    Q_INVOKABLE LoginScreenState* loginScreenState(QObject* screen);
    Q_INVOKABLE GetAccountBloc* getAccountBloc(QObject* screen);
    Q_INVOKABLE MenuBloc* menuBloc(QObject* screen);
    Q_INVOKABLE HomeScreenState* homeScreenState(QObject* screen);
    Q_INVOKABLE SettingScreenState* settingScreenState(QObject* screen);
    Q_INVOKABLE StatisticsScreenState* statisticsScreenState(QObject* screen);
    CameraScanSession* cameraScan();

    // The connection and session check of a fresh API client, started and not awaited: an
    // expired session logs the user out.
    Q_INVOKABLE void checkConnection();

private:
    ZelvoraApplication& m_application;
};
