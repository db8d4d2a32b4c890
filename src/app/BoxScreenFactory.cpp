/*
 * Builds the state objects of the Bluetooth box screens, each parented to the screen or button
 * that asks for it. Each one takes the BLE central from the application's plugin registry.
 * Dashboard and device states also get per-device services. These come from one BoxSessions
 * object, created on first use and kept for the factory's lifetime.
 */
#include "BoxScreenFactory.h"

#include "app/ZelvoraApplication.h"
#include "common/SystemClock.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/BarcodeScanner.h"
#include "views/box/bloc/BoxSessions.h"
#include "widgets/messages/Messenger.h"

BoxScreenFactory::BoxScreenFactory(ZelvoraApplication& application, QObject* parent)
    : QObject(parent), m_application(application)
{}

BoxScreenFactory::~BoxScreenFactory() = default;

BoxSessions& BoxScreenFactory::sessions()
{
    // Made on the first use of the box screens: the central probes the adapter when made.
    if (!m_sessions) {
        m_sessions = std::make_unique<BoxSessions>(m_application.plugins().get<BleCentral>(),
                                                   BoxProtocolTiming{}, SystemClock::instance(),
                                                   &m_application.messenger());
    }
    return *m_sessions;
}

BoxScreenServices BoxScreenFactory::services(const QString& deviceId)
{
    // Fresh for each call. It is passed to the session of the given device, which returns the
    // services that device's screens work with.
    BoxScreenServices shared;
    shared.central = m_application.plugins().get<BleCentral>();
    shared.messages = &m_application.messenger();
    // None on the desktop, whose host registers no scanner: "Zähler Scan" does nothing there.
    shared.scanner = m_application.plugins().get<BarcodeScanner>();
    shared.clock = &SystemClock::instance();
    shared.isIOS = Platform::flags().isIOS;
    // Going through sessions() means that opening the first dashboard or device screen also
    // creates the sessions, and the adapter probe with them.
    return sessions().of(deviceId).services(shared);
}

BluetoothAdapterState* BoxScreenFactory::adapterState(QObject* screen)
{
    // The new state is a child of the screen, so Qt deletes it along with the screen; the caller
    // never deletes it.
    return new BluetoothAdapterState(m_application.plugins().get<BleCentral>(), screen);
}

FindDevicesState* BoxScreenFactory::findDevicesState(QObject* screen)
{
    // Each call makes a new independent state object; nothing is cached between screens here.
    return new FindDevicesState(m_application.plugins().get<BleCentral>(), SystemClock::instance(),
                                screen);
}

BleConnectionButtonState* BoxScreenFactory::connectionButton(QObject* button,
                                                             const QString& deviceId)
{
    // Tied to one device by its id, so each connection button follows only that device.
    return new BleConnectionButtonState(m_application.plugins().get<BleCentral>(), deviceId,
                                        button);
}

BoxDashboardState* BoxScreenFactory::dashboardState(QObject* screen, const QString& deviceId,
                                                    const QString& deviceName)
{
    // Dashboard and device states for the same id get services from the same session, so both
    // screens work on one shared per-device session.
    return new BoxDashboardState(services(deviceId), deviceId, deviceName, screen);
}

BleDeviceState* BoxScreenFactory::deviceState(QObject* screen, const QString& deviceId,
                                              const QString& deviceName)
{
    return new BleDeviceState(services(deviceId), deviceId, deviceName, screen);
}

#include "moc_BoxScreenFactory.cpp"
