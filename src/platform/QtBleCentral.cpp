/*
 * Drives Bluetooth Low Energy as a central through QtBluetooth. It reports the adapter's power
 * state, scans for low-energy devices and keeps one connection object per device id. A scan fills
 * a result list and a map of seen device infos, and connections are built from those infos, or
 * from the id alone for a device never seen. Connect and disconnect create the connection on
 * demand. Service discovery, MTU queries, reads and writes use an existing connection and fail
 * with "device not connected" when there is none.
 */
#include "platform/QtBleCentral.h"

#include "platform/QtBleConnection.h"
#include "system/BlePendingResult.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>

using namespace std::chrono_literals;

namespace {
// The agent ends a scan by its own time-out; this margin only guards against one that never
// reports the end.
constexpr auto scanEndMargin = 5s;
} // namespace

QtBleCentral::QtBleCentral(QObject* parent) : BleCentral(parent)
{
    // Every host mode change is signalled again as the derived adapter state.
    connect(&m_adapter, &QBluetoothLocalDevice::hostModeStateChanged, this,
            [this] { emit adapterStateChanged(adapterState()); });
}

QtBleCentral::~QtBleCentral() = default;

BleCentral::AdapterState QtBleCentral::adapterState() const
{
    // An invalid local device means there is no usable adapter.
    if (!m_adapter.isValid()) {
        return AdapterState::Unavailable;
    }
    // Every mode other than powered off counts as on, whether connectable or discoverable.
    return m_adapter.hostMode() == QBluetoothLocalDevice::HostPoweredOff ? AdapterState::Off
                                                                         : AdapterState::On;
}

QString QtBleCentral::idOf(const QBluetoothDeviceInfo& info)
{
    // Apple platforms hide addresses and name devices by a UUID instead.
    return info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces)
                                   : info.address().toString();
}

BleCentral::DeviceState QtBleCentral::deviceState(const QString& deviceId) const
{
    // An id with no connection object reports disconnected.
    const QtBleConnection* c = m_connections.value(deviceId);
    return c ? c->state() : DeviceState::Disconnected;
}

void QtBleCentral::setScanning(bool scanning)
{
    // Signalled only on a real change, so repeated calls with the same value stay quiet.
    if (m_scanning != scanning) {
        m_scanning = scanning;
        emit scanningChanged(scanning);
    }
}

void QtBleCentral::rememberResult(const QBluetoothDeviceInfo& info)
{
    // Classic-only devices are skipped; a device that also supports low energy is kept.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) {
        return;
    }
    const QString id = idOf(info);
    // The full info is stored so that a later connection can use it instead of rebuilding one from
    // the id.
    m_seenDevices.insert(id, info);
    const BleScanResult result{{id, info.name()}, info.rssi()};
    auto it = std::find_if(m_results.begin(), m_results.end(),
                           [&](const BleScanResult& r) { return r.device.id == id; });
    // Each id has one entry, so an update overwrites the name and signal strength in place and
    // keeps the list order.
    if (it == m_results.end()) {
        m_results.append(result);
    } else {
        *it = result;
    }
    emit scanResultsChanged();
}

QCoro::Task<BleStatus> QtBleCentral::startScan(std::chrono::milliseconds timeout)
{
    // Only one scan may run at a time, and a second caller fails at once.
    if (m_scanning) {
        co_return BleStatus::failure(QStringLiteral("a scan is already running"));
    }
    // The agent is a child of the central, so it is destroyed with the central even if this
    // coroutine never resumes.
    auto* agent = new QBluetoothDeviceDiscoveryAgent(this);
    m_agent = agent;
    // Finished, cancelled and error all complete the same pending result, which the coroutine
    // awaits below.
    auto ended = BlePendingResult<BleStatus>::create();
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &QtBleCentral::rememberResult);
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            &QtBleCentral::rememberResult);
    // These handlers use the agent as context, so they disconnect when the agent is deleted.
    connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, agent,
            [ended] { ended->complete(BleStatus::success()); });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, agent,
            [ended] { ended->complete(BleStatus::success()); });
    // Connected before start(): without an adapter the agent reports its error inside start().
    connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, agent,
            [ended, agent] { ended->complete(BleStatus::failure(agent->errorString())); });

    // Old results are cleared and signalled before scanning is announced.
    m_results.clear();
    emit scanResultsChanged();
    setScanning(true);
    // The duration is narrowed to int milliseconds. Normally the agent's own timeout ends the
    // scan.
    agent->setLowEnergyDiscoveryTimeout(static_cast<int>(timeout.count()));
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);

    QPointer self(this);
    // The wait outlasts the agent's timeout by the margin; for example, a 10 s scan waits up to 15
    // s. An empty result means no end signal came in that time.
    auto status = co_await ended->wait(timeout + scanEndMargin);
    // If the central was destroyed while this coroutine was suspended, neither it nor its child
    // agent may be touched.
    if (!self) {
        co_return BleStatus::failure(QStringLiteral("central closed"));
    }
    // Stop covers the case where the wait ran out while the agent was still running.
    agent->stop();
    agent->deleteLater();
    setScanning(false);
    co_return status ? *status : BleStatus::failure(QStringLiteral("scan did not end"));
}

void QtBleCentral::stopScan()
{
    // Stopping makes the agent report cancelled, which completes the scan that is being awaited.
    if (m_agent) {
        m_agent->stop();
    }
}

QCoro::Task<QList<BleDevice>> QtBleCentral::connectedDevices()
{
    QList<BleDevice> devices;
    // Adds each id once, so a device that both a connection and the adapter report appears only
    // once.
    auto add = [&](const QString& id) {
        if (std::none_of(devices.begin(), devices.end(),
                         [&](const BleDevice& d) { return d.id == id; })) {
            devices.append({id, deviceInfo(id).name()});
        }
    };
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it.value()->state() == DeviceState::Connected) {
            add(it.key());
        }
    }
    // Devices the adapter reports as connected are added by address text, even those with no
    // connection object here.
    if (m_adapter.isValid()) {
        for (const QBluetoothAddress& address : m_adapter.connectedDevices()) {
            add(address.toString());
        }
    }
    co_return devices;
}

QBluetoothDeviceInfo QtBleCentral::deviceInfo(const QString& deviceId) const
{
    // A device seen in a scan keeps its scanned info and name.
    if (m_seenDevices.contains(deviceId)) {
        return m_seenDevices.value(deviceId);
    }
    // An id that does not parse as an address is read as a UUID. The info built from it has no
    // name and is marked low energy.
    const QBluetoothAddress address(deviceId);
    QBluetoothDeviceInfo info = address.isNull()
                                    ? QBluetoothDeviceInfo(QBluetoothUuid(deviceId), QString(), 0)
                                    : QBluetoothDeviceInfo(address, QString(), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return info;
}

QtBleConnection* QtBleCentral::connection(const QString& deviceId)
{
    // There is at most one connection per id, and later calls reuse it.
    if (QtBleConnection* existing = m_connections.value(deviceId)) {
        return existing;
    }
    auto* created = new QtBleConnection(deviceId, deviceInfo(deviceId), this);
    // Each connection's state changes are signalled again together with its device id.
    connect(created, &QtBleConnection::stateChanged, this,
            [this, deviceId](DeviceState state) { emit deviceStateChanged(deviceId, state); });
    m_connections.insert(deviceId, created);
    return created;
}

QCoro::Task<BleStatus> QtBleCentral::connectDevice(const QString& deviceId)
{
    return connection(deviceId)->connectToDevice();
}

QCoro::Task<BleStatus> QtBleCentral::disconnectDevice(const QString& deviceId)
{
    return connection(deviceId)->disconnectFromDevice();
}

QCoro::Task<Result<int>> QtBleCentral::requestMtu(const QString& deviceId, int mtu)
{
    Q_UNUSED(mtu)
    // QtBluetooth cannot ask for an MTU: the platform negotiates the largest it supports while
    // connecting, so the answer is the MTU in force.
    QtBleConnection* c = m_connections.value(deviceId);
    // A connection that exists but is not connected fails the same way as a missing one.
    if (!c || c->state() != DeviceState::Connected) {
        co_return Result<int>::failure(QStringLiteral("device not connected"));
    }
    co_return Result<int>::success(c->mtu());
}

QCoro::Task<Result<QList<BleService>>> QtBleCentral::discoverServices(const QString& device)
{
    const QString deviceId = device; // the caller's text may be gone when this resumes
    QtBleConnection* c = m_connections.value(deviceId);
    if (!c) {
        co_return Result<QList<BleService>>::failure(QStringLiteral("device not connected"));
    }
    // Guards the signal in case the central is destroyed during discovery; the result is returned
    // either way.
    QPointer self(this);
    auto result = co_await c->discoverServices();
    if (self && result.ok()) {
        emit servicesDiscovered(deviceId);
    }
    co_return result;
}

QCoro::Task<Result<QByteArray>>
QtBleCentral::readCharacteristic(const BleCharacteristic& characteristic)
{
    QtBleConnection* c = m_connections.value(characteristic.deviceId);
    if (!c) {
        // This function is not a coroutine, so a missing connection gets a task that completes at
        // once, while an existing connection hands back its own task.
        return []() -> QCoro::Task<Result<QByteArray>> {
            co_return Result<QByteArray>::failure(QStringLiteral("device not connected"));
        }();
    }
    return c->read(characteristic);
}

QCoro::Task<BleStatus> QtBleCentral::writeWithoutResponse(const BleCharacteristic& characteristic,
                                                          const QByteArray& value)
{
    QtBleConnection* c = m_connections.value(characteristic.deviceId);
    if (!c) {
        // Same pattern as for reads: an immediately failing task when no connection exists.
        return []() -> QCoro::Task<BleStatus> {
            co_return BleStatus::failure(QStringLiteral("device not connected"));
        }();
    }
    return c->write(characteristic, value);
}

#include "moc_QtBleCentral.cpp"
