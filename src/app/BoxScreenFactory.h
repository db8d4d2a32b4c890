#pragma once

#include "views/bluetooth/bloc/BleConnectionButtonState.h"
#include "views/bluetooth/bloc/BluetoothAdapterState.h"
#include "views/bluetooth/bloc/FindDevicesState.h"
#include "views/box/bloc/BleDeviceState.h"
#include "views/box/bloc/BoxDashboardState.h"
#include "views/box/bloc/BoxScreenServices.h"

#include <QObject>

class BoxProtocol;
class ZelvoraApplication;

// Builds the state the box screens own while they are shown, wired to the Bluetooth LE
// central, the one box protocol of the run and the box link holders; the screen passes itself
// as parent.
class BoxScreenFactory : public QObject
{
    Q_OBJECT
public:
    explicit BoxScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);

    Q_INVOKABLE BluetoothAdapterState* adapterState(QObject* screen);
    Q_INVOKABLE FindDevicesState* findDevicesState(QObject* screen);
    Q_INVOKABLE BleConnectionButtonState* connectionButton(QObject* button,
                                                           const QString& deviceId);
    Q_INVOKABLE BoxDashboardState* dashboardState(QObject* screen, const QString& deviceId,
                                                  const QString& deviceName);
    Q_INVOKABLE BleDeviceState* deviceState(QObject* screen, const QString& deviceId,
                                            const QString& deviceName);

    BoxScreenServices services();

private:
    BoxProtocol& protocol();

    ZelvoraApplication& m_application;
    BoxProtocol* m_protocol = nullptr;
};
