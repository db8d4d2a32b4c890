/*
 * Simulates a Bluetooth LE central whose devices are simulated boxes, each owning its SimulatedBox
 * state and a SimulatedBoxLink that carries characteristic reads and writes to it. Scans, connects
 * and disconnects run as coroutines paced by delays. Each one checks a QPointer to this after
 * resuming, since the object may be gone by then. Reads and writes sleep for the set latency, then
 * need the device still connected; only the box characteristic of the box service reaches the
 * link. Turning the adapter off stops the scan and drops every device.
 */
#include "SimulatedBoxCentral.h"

#include "common/SystemClock.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QUuid>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The box service and its one characteristic. Reads and writes anywhere else fail, apart from the
// device name.
const QUuid boxServiceUuid(QStringLiteral("0000fe80-cc7a-482a-984a-7f2ed5b3e58f"));
const QUuid boxCharUuid(QStringLiteral("0000fe81-8e22-4541-9d4c-21edae82ed19"));
// Generic Access and its device name, which every device offers beside its own services.
const QUuid genericAccessUuid(QStringLiteral("00001800-0000-1000-8000-00805f9b34fb"));
const QUuid deviceNameUuid(QStringLiteral("00002a00-0000-1000-8000-00805f9b34fb"));
// Added to every scan's results after the boxes, with an address, no name and a signal of -88.
const BleDevice namelessDevice{QStringLiteral("C4:7F:51:03:9A:11"), QString()};
// requestMtu clamps any request into 23 to this value.
constexpr int maxAttMtu = 517;

BleStatus notConnected()
{
    return BleStatus::failure(QStringLiteral("device not connected"));
}

} // namespace

SimulatedBoxCentral::SimulatedBoxCentral(QObject* parent)
    : BleCentral(parent), m_scanClock(&SystemClock::instance())
{
    addBox(QString::fromLatin1(boxId), QString::fromLatin1(boxName), boxRssi);
}

SimulatedBoxCentral::~SimulatedBoxCentral()
{
    // Completes a scan still pending, so the startScan waiting on it is not left suspended.
    if (m_scanEnd) {
        m_scanEnd->complete(true);
    }
}

void SimulatedBoxCentral::addBox(const QString& id, const QString& name, int rssi)
{
    // Devices are held by unique_ptr, so the Device pointers and references handed out stay valid
    // while more boxes are added.
    m_devices.push_back(std::make_unique<Device>(id, name, rssi));
}

SimulatedBoxCentral::Device* SimulatedBoxCentral::device(const QString& id) const
{
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [&](const std::unique_ptr<Device>& d) { return d->id == id; });
    return it == m_devices.end() ? nullptr : it->get();
}

SimulatedBoxCentral::Device* SimulatedBoxCentral::connectedDevice(const QString& id) const
{
    Device* found = device(id);
    return found && found->state == DeviceState::Connected ? found : nullptr;
}

// Aborts with qFatal for an unknown id, so box and link can always return a reference.
SimulatedBoxCentral::Device& SimulatedBoxCentral::inReach(const QString& id) const
{
    Device* found = device(id);
    if (!found) {
        qFatal("no simulated box %s in reach", qPrintable(id));
    }
    return *found;
}

SimulatedBox& SimulatedBoxCentral::box(const QString& id)
{
    return inReach(id).box;
}

SimulatedBoxLink& SimulatedBoxCentral::link(const QString& id)
{
    return inReach(id).link;
}

const SimulatedBoxLink& SimulatedBoxCentral::link(const QString& id) const
{
    return inReach(id).link;
}

void SimulatedBoxCentral::setAdapterState(AdapterState state)
{
    // Setting the same state does nothing and emits no signal.
    if (m_adapterState == state) {
        return;
    }
    m_adapterState = state;
    emit adapterStateChanged(state);
    // Any state other than On ends the scan and drops every device.
    if (state != AdapterState::On) {
        stopScan();
        dropConnection();
    }
}

void SimulatedBoxCentral::setLatency(std::chrono::milliseconds read,
                                     std::chrono::milliseconds write)
{
    m_readLatency = read;
    m_writeLatency = write;
}

// Sets the same fault on every device's link.
void SimulatedBoxCentral::setFault(BoxFault fault)
{
    for (const auto& d : m_devices) {
        d->link.setFault(fault);
    }
}

void SimulatedBoxCentral::drop(Device& device)
{
    // The link is reset before the state change, so a slot reacting to Disconnected already sees a
    // fresh link.
    device.link.reset();
    setState(device, DeviceState::Disconnected);
}

void SimulatedBoxCentral::dropConnection()
{
    for (const auto& d : m_devices) {
        drop(*d);
    }
}

BleCentral::DeviceState SimulatedBoxCentral::deviceState(const QString& deviceId) const
{
    const Device* found = device(deviceId);
    return found ? found->state : DeviceState::Disconnected;
}

void SimulatedBoxCentral::setState(Device& device, DeviceState state)
{
    if (device.state != state) {
        device.state = state;
        emit deviceStateChanged(device.id, state);
    }
}

// Allows one scan at a time; m_scanEnd marks the running one, and the results are emptied at its
// start. The boxes appear after a quarter of the timeout, but at most 200 ms: 10 s gives 200 ms
// and 400 ms gives 100 ms. The scan ends when the timeout, stopScan or the destructor completes
// the pending result.
QCoro::Task<BleStatus> SimulatedBoxCentral::startScan(std::chrono::milliseconds timeout)
{
    if (m_adapterState != AdapterState::On) {
        co_return BleStatus::failure(QStringLiteral("Bluetooth adapter is not on"));
    }
    if (m_scanEnd) {
        co_return BleStatus::failure(QStringLiteral("a scan is already running"));
    }
    auto scanEnd = BlePendingResult<bool>::create();
    m_scanEnd = scanEnd;
    m_results.clear();
    emit scanResultsChanged();
    emit scanningChanged(true);
    QPointer self(this);
    // The boxes advertise a moment after the scan starts.
    const auto advertised = m_scanClock->callAfter(
        std::min<std::chrono::milliseconds>(timeout / 4, 200ms), [self, scanEnd] {
            // A scan that has already ended publishes nothing, even though this timer still fires.
            if (self && !scanEnd->isDone()) {
                self->m_results.clear();
                for (const auto& d : self->m_devices) {
                    self->m_results.append({{d->id, d->name}, d->rssi});
                }
                self->m_results.append({namelessDevice, -88});
                emit self->scanResultsChanged();
            }
        });
    const auto timedOut = m_scanClock->callAfter(timeout, [scanEnd] { scanEnd->complete(true); });
    co_await scanEnd->wait();
    // Members are touched only if this object still exists after the wait.
    if (self) {
        m_scanEnd.reset();
        emit scanningChanged(false);
    }
    co_return BleStatus::success();
}

void SimulatedBoxCentral::stopScan()
{
    if (m_scanEnd) {
        m_scanEnd->complete(true);
    }
}

QCoro::Task<QList<BleDevice>> SimulatedBoxCentral::connectedDevices()
{
    QList<BleDevice> devices;
    for (const auto& d : m_devices) {
        if (d->state == DeviceState::Connected) {
            devices.append({d->id, d->name});
        }
    }
    co_return devices;
}

// An already connected device succeeds at once without a signal. Otherwise the device passes
// through Connecting and, after the delay, becomes Connected.
QCoro::Task<BleStatus> SimulatedBoxCentral::connectDevice(const QString& deviceId)
{
    if (m_adapterState != AdapterState::On) {
        co_return BleStatus::failure(QStringLiteral("Bluetooth adapter is not on"));
    }
    Device* target = device(deviceId);
    if (!target) {
        co_return BleStatus::failure(QStringLiteral("device does not answer"));
    }
    if (target->state == DeviceState::Connected) {
        co_return BleStatus::success();
    }
    setState(*target, DeviceState::Connecting);
    QPointer self(this);
    co_await QCoro::sleepFor(m_connectDelay);
    // A disconnect or dropped adapter during the delay leaves the state no longer Connecting, so
    // the attempt fails instead of overriding it.
    if (!self || target->state != DeviceState::Connecting) {
        co_return BleStatus::failure(QStringLiteral("connection attempt ended"));
    }
    setState(*target, DeviceState::Connected);
    co_return BleStatus::success();
}

// An unknown or already disconnected device counts as success.
QCoro::Task<BleStatus> SimulatedBoxCentral::disconnectDevice(const QString& deviceId)
{
    Device* target = device(deviceId);
    if (!target || target->state == DeviceState::Disconnected) {
        co_return BleStatus::success();
    }
    setState(*target, DeviceState::Disconnecting);
    QPointer self(this);
    co_await QCoro::sleepFor(m_connectDelay);
    if (self) {
        drop(*target);
    }
    co_return BleStatus::success();
}

// The device must be connected. A request of 1024 gives 517, and a request of 10 gives 23.
QCoro::Task<Result<int>> SimulatedBoxCentral::requestMtu(const QString& deviceId, int mtu)
{
    if (!connectedDevice(deviceId)) {
        co_return Result<int>::failure(notConnected().error);
    }
    co_return Result<int>::success(std::clamp(mtu, 23, maxAttMtu));
}

QCoro::Task<Result<QList<BleService>>> SimulatedBoxCentral::discoverServices(const QString& device)
{
    // Copied because a reference parameter may dangle once the coroutine resumes.
    const QString deviceId = device; // the caller's text may be gone when this resumes
    using Result = Result<QList<BleService>>;
    if (!connectedDevice(deviceId)) {
        co_return Result::failure(notConnected().error);
    }
    QPointer self(this);
    co_await QCoro::sleepFor(m_readLatency);
    // Checked again after the delay, because the device may have dropped while discovery waited.
    if (!self || !connectedDevice(deviceId)) {
        co_return Result::failure(notConnected().error);
    }
    const BleService genericAccess{
        deviceId, genericAccessUuid, {{deviceId, genericAccessUuid, deviceNameUuid, true}}};
    const BleService boxService{
        deviceId, boxServiceUuid, {{deviceId, boxServiceUuid, boxCharUuid, true, false, true}}};
    emit servicesDiscovered(deviceId);
    co_return Result::success({genericAccess, boxService});
}

QCoro::Task<Result<QByteArray>>
SimulatedBoxCentral::readCharacteristic(const BleCharacteristic& characteristic)
{
    // The public calls forward to read and write, which take the characteristic and value by
    // value, so the coroutine frame owns copies while it sleeps.
    return read(characteristic);
}

QCoro::Task<BleStatus>
SimulatedBoxCentral::writeWithoutResponse(const BleCharacteristic& characteristic,
                                          const QByteArray& value)
{
    return write(characteristic, value);
}

QCoro::Task<Result<QByteArray>> SimulatedBoxCentral::read(BleCharacteristic characteristic)
{
    using Result = Result<QByteArray>;
    const Device* target = device(characteristic.deviceId);
    // The fault is looked up before the sleep, so SlowReads decides the delay of this read.
    const bool slow = target && target->link.fault() == BoxFault::SlowReads;
    QPointer self(this);
    // Counts reads and writes in flight; the count is decremented when the operation resumes.
    ++m_radioOperations;
    co_await QCoro::sleepFor(slow ? m_slowReadDelay : m_readLatency);
    if (!self) {
        co_return Result::failure(notConnected().error);
    }
    --m_radioOperations;
    // Checked after the delay, so a device dropped during the sleep fails this read.
    Device* box = connectedDevice(characteristic.deviceId);
    if (!box) {
        co_return Result::failure(notConnected().error);
    }
    // The device name is answered whatever service the characteristic names.
    if (characteristic.uuid == deviceNameUuid) {
        co_return Result::success(box->name.toUtf8());
    }
    if (characteristic.serviceUuid != boxServiceUuid || characteristic.uuid != boxCharUuid) {
        co_return Result::failure(QStringLiteral("unknown characteristic"));
    }
    const auto outcome = box->link.read();
    // When the link reports a drop, the device is disconnected and the read fails.
    if (outcome.dropsLink) {
        drop(*box);
        co_return Result::failure(QStringLiteral("device disconnected"));
    }
    co_return Result::success(outcome.value);
}

QCoro::Task<BleStatus> SimulatedBoxCentral::write(BleCharacteristic characteristic,
                                                  QByteArray value)
{
    QPointer self(this);
    ++m_radioOperations;
    co_await QCoro::sleepFor(m_writeLatency);
    if (!self) {
        co_return notConnected();
    }
    --m_radioOperations;
    Device* box = connectedDevice(characteristic.deviceId);
    if (!box) {
        co_return notConnected();
    }
    // Only the box characteristic accepts writes; the link only takes the bytes here, and any
    // answer comes through later reads.
    if (characteristic.serviceUuid != boxServiceUuid || characteristic.uuid != boxCharUuid) {
        co_return BleStatus::failure(QStringLiteral("characteristic not writable"));
    }
    box->link.write(value);
    co_return BleStatus::success();
}
