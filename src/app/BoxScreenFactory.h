#pragma once

#include "views/bluetooth/bloc/BluetoothAdapterState.h"
#include "views/bluetooth/bloc/FindDevicesState.h"
#include "views/box/bloc/BleConnectionButtonState.h"
#include "views/box/bloc/BleDeviceState.h"
#include "views/box/bloc/BoxDashboardState.h"
#include "views/box/bloc/BoxScreenServices.h"

#include <QObject>

#include <memory>

class BoxSessions;
class ZelvoraApplication;

// Builds the state the box screens own while they are shown, wired to the Bluetooth LE
// central and to the session of their box (its protocol, lists and link holders); the screen
// passes itself as parent.
class BoxScreenFactory : public QObject
{
    Q_OBJECT
public:
    explicit BoxScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);
    ~BoxScreenFactory() override;

    Q_INVOKABLE BluetoothAdapterState* adapterState(QObject* screen);
    Q_INVOKABLE FindDevicesState* findDevicesState(QObject* screen);
    Q_INVOKABLE BleConnectionButtonState* connectionButton(QObject* button,
                                                           const QString& deviceId);
    Q_INVOKABLE BoxDashboardState* dashboardState(QObject* screen, const QString& deviceId,
                                                  const QString& deviceName);
    Q_INVOKABLE BleDeviceState* deviceState(QObject* screen, const QString& deviceId,
                                            const QString& deviceName);

    // What a screen of that box works with.
    BoxScreenServices services(const QString& deviceId);

private:
    BoxSessions& sessions();

    ZelvoraApplication& m_application;
    std::unique_ptr<BoxSessions> m_sessions;
};
