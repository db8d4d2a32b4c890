/*
 * Drives the discovery screen. The constructor mirrors the central's scanning flag and scan
 * results into the table model. It then starts a connected-devices query that schedules the next
 * one through the clock, connectedPoll after each answer, so queries never overlap. Scans and
 * disconnects are started without being awaited, and each first checks that the central still
 * exists.
 */
#include "views/bluetooth/bloc/FindDevicesState.h"

namespace {
// Started, not awaited: the central reports the scan's course on its own signals.
QCoro::Task<> runScan(QPointer<BleCentral> central, std::chrono::milliseconds timeout)
{
    if (central) {
        co_await central->startScan(timeout);
    }
}

QCoro::Task<> runDisconnect(QPointer<BleCentral> central, QString deviceId)
{
    if (central) {
        co_await central->disconnectDevice(deviceId);
    }
}
} // namespace

FindDevicesState::FindDevicesState(BleCentral* central, Clock& clock, QObject* parent)
    : QObject(parent), m_central(central), m_clock(clock), m_connected(central)
{
    // Without a central no signal is connected and no poll starts, so both models stay empty.
    if (!central) {
        return;
    }
    connect(central, &BleCentral::scanningChanged, this, &FindDevicesState::scanningChanged);
    connect(central, &BleCentral::scanResultsChanged, this,
            [this] { m_scanResults.setResults(m_central->scanResults()); });
    m_scanResults.setResults(central->scanResults());
    queryConnected();
}

void FindDevicesState::startScan()
{
    runScan(m_central, userScan);
}

void FindDevicesState::stopScan()
{
    if (m_central) {
        m_central->stopScan();
    }
}

void FindDevicesState::disconnectDevice(const QString& deviceId)
{
    runDisconnect(m_central, deviceId);
}

void FindDevicesState::scheduleQuery()
{
    // Scheduled only once an answer has arrived, so a slow query delays the next one instead of
    // stacking up behind it.
    m_nextQuery = m_clock.callAfter(connectedPoll, [this] { queryConnected(); });
}

QCoro::Task<> FindDevicesState::queryConnected()
{
    // Both pointers are taken before the await, because the state or the central may be destroyed
    // while the query is pending.
    const QPointer<FindDevicesState> self(this);
    const QPointer<BleCentral> central = m_central;
    if (!central) {
        co_return;
    }
    const QList<BleDevice> devices = co_await central->connectedDevices();
    // A state destroyed during the await must not touch its models or schedule another query.
    if (!self) {
        co_return;
    }
    m_connected.setDevices(devices);
    scheduleQuery();
}

#include "moc_FindDevicesState.cpp"
