#include "BoxScreenFactory.h"

#include "app/HolderRegistry.h"
#include "app/ZelvoraApplication.h"
#include "box/BoxProtocol.h"
#include "common/SystemClock.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/BarcodeScanner.h"
#include "utilities/Platform.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/HinweisCubit.h"
#include "widgets/messages/Messenger.h"

BoxScreenFactory::BoxScreenFactory(ZelvoraApplication& application, QObject* parent)
    : QObject(parent), m_application(application)
{}

BoxProtocol& BoxScreenFactory::protocol()
{
    if (!m_protocol) {
        m_protocol = new BoxProtocol(m_application.plugins().get<BleCentral>(), {},
                                     SystemClock::instance(), this);
        m_application.holders().get<BLEConnectedCubit>()->mirrorInto(*m_protocol);
    }
    return *m_protocol;
}

BoxScreenServices BoxScreenFactory::services()
{
    auto& holders = m_application.holders();
    BoxScreenServices services;
    services.central = m_application.plugins().get<BleCentral>();
    services.protocol = &protocol();
    services.connected = holders.get<BLEConnectedCubit>();
    services.mtu = holders.get<BLERequestedMTUCubit>();
    services.requestRunning = holders.get<BLERequestRunningCubit>();
    services.scanning = holders.get<BLEisZaehlerScanningCubit>();
    services.hinweis = holders.get<HinweisCubit>();
    services.messages = &m_application.messenger();
    // None on the desktop, whose host registers no scanner: "Zähler Scan" does nothing there.
    services.scanner = m_application.plugins().get<BarcodeScanner>();
    services.clock = &SystemClock::instance();
    services.isIOS = Platform::flags().isIOS;
    return services;
}

BluetoothAdapterState* BoxScreenFactory::adapterState(QObject* screen)
{
    return new BluetoothAdapterState(m_application.plugins().get<BleCentral>(), screen);
}

FindDevicesState* BoxScreenFactory::findDevicesState(QObject* screen)
{
    return new FindDevicesState(m_application.plugins().get<BleCentral>(), SystemClock::instance(),
                                screen);
}

BleConnectionButtonState* BoxScreenFactory::connectionButton(QObject* button,
                                                             const QString& deviceId)
{
    return new BleConnectionButtonState(m_application.plugins().get<BleCentral>(), deviceId,
                                        button);
}

BoxDashboardState* BoxScreenFactory::dashboardState(QObject* screen, const QString& deviceId,
                                                    const QString& deviceName)
{
    return new BoxDashboardState(services(), deviceId, deviceName, screen);
}

BleDeviceState* BoxScreenFactory::deviceState(QObject* screen, const QString& deviceId,
                                              const QString& deviceName)
{
    return new BleDeviceState(services(), deviceId, deviceName, screen);
}
