#include "SimulatedBoxCentral.h"

#include "common/SystemClock.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QUuid>

using namespace std::chrono_literals;

namespace {

const QUuid boxServiceUuid(QStringLiteral("0000fe80-cc7a-482a-984a-7f2ed5b3e58f"));
const QUuid boxCharUuid(QStringLiteral("0000fe81-8e22-4541-9d4c-21edae82ed19"));
// Generic Access and its device name, which every device offers beside its own services.
const QUuid genericAccessUuid(QStringLiteral("00001800-0000-1000-8000-00805f9b34fb"));
const QUuid deviceNameUuid(QStringLiteral("00002a00-0000-1000-8000-00805f9b34fb"));
const BleDevice namelessDevice{QStringLiteral("C4:7F:51:03:9A:11"), QString()};
constexpr int maxAttMtu = 517;

BleStatus notConnected()
{
    return BleStatus::failure(QStringLiteral("device not connected"));
}

} // namespace

SimulatedBoxCentral::SimulatedBoxCentral(QObject* parent)
    : BleCentral(parent), m_scanClock(&SystemClock::instance())
{}

SimulatedBoxCentral::~SimulatedBoxCentral()
{
    if (m_scanEnd) {
        m_scanEnd->complete(true);
    }
}

void SimulatedBoxCentral::setAdapterState(AdapterState state)
{
    if (m_adapterState == state) {
        return;
    }
    m_adapterState = state;
    emit adapterStateChanged(state);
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

void SimulatedBoxCentral::dropConnection()
{
    m_link.reset();
    setBoxState(DeviceState::Disconnected);
}

BleCentral::DeviceState SimulatedBoxCentral::deviceState(const QString& deviceId) const
{
    return deviceId == QLatin1String(boxId) ? m_boxState : DeviceState::Disconnected;
}

void SimulatedBoxCentral::setBoxState(DeviceState state)
{
    if (m_boxState != state) {
        m_boxState = state;
        emit deviceStateChanged(QString::fromLatin1(boxId), state);
    }
}

bool SimulatedBoxCentral::boxConnected() const
{
    return m_boxState == DeviceState::Connected;
}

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
    // The box advertises a moment after the scan starts.
    const auto advertised = m_scanClock->callAfter(
        std::min<std::chrono::milliseconds>(timeout / 4, 200ms), [self, scanEnd] {
            if (self && !scanEnd->isDone()) {
                self->m_results = {
                    {{QString::fromLatin1(boxId), QString::fromLatin1(boxName)}, boxRssi},
                    {namelessDevice, -88}};
                emit self->scanResultsChanged();
            }
        });
    const auto timedOut = m_scanClock->callAfter(timeout, [scanEnd] { scanEnd->complete(true); });
    co_await scanEnd->wait();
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
    if (boxConnected()) {
        devices.append({QString::fromLatin1(boxId), QString::fromLatin1(boxName)});
    }
    co_return devices;
}

QCoro::Task<BleStatus> SimulatedBoxCentral::connectDevice(const QString& deviceId)
{
    if (m_adapterState != AdapterState::On) {
        co_return BleStatus::failure(QStringLiteral("Bluetooth adapter is not on"));
    }
    if (deviceId != QLatin1String(boxId)) {
        co_return BleStatus::failure(QStringLiteral("device does not answer"));
    }
    if (m_boxState == DeviceState::Connected) {
        co_return BleStatus::success();
    }
    setBoxState(DeviceState::Connecting);
    QPointer self(this);
    co_await QCoro::sleepFor(m_connectDelay);
    if (!self || m_boxState != DeviceState::Connecting) {
        co_return BleStatus::failure(QStringLiteral("connection attempt ended"));
    }
    setBoxState(DeviceState::Connected);
    co_return BleStatus::success();
}

QCoro::Task<BleStatus> SimulatedBoxCentral::disconnectDevice(const QString& deviceId)
{
    if (deviceId != QLatin1String(boxId) || m_boxState == DeviceState::Disconnected) {
        co_return BleStatus::success();
    }
    setBoxState(DeviceState::Disconnecting);
    QPointer self(this);
    co_await QCoro::sleepFor(m_connectDelay);
    if (self) {
        dropConnection();
    }
    co_return BleStatus::success();
}

QCoro::Task<Result<int>> SimulatedBoxCentral::requestMtu(const QString& deviceId, int mtu)
{
    if (deviceId != QLatin1String(boxId) || !boxConnected()) {
        co_return Result<int>::failure(notConnected().error);
    }
    co_return Result<int>::success(std::clamp(mtu, 23, maxAttMtu));
}

QCoro::Task<Result<QList<BleService>>> SimulatedBoxCentral::discoverServices(const QString& device)
{
    const QString deviceId = device; // the caller's text may be gone when this resumes
    using Result = Result<QList<BleService>>;
    if (deviceId != QLatin1String(boxId) || !boxConnected()) {
        co_return Result::failure(notConnected().error);
    }
    QPointer self(this);
    co_await QCoro::sleepFor(m_readLatency);
    if (!self || !boxConnected()) {
        co_return Result::failure(notConnected().error);
    }
    const BleService genericAccess{
        deviceId, genericAccessUuid, {{deviceId, genericAccessUuid, deviceNameUuid, true}}};
    const BleService boxService{
        deviceId, boxServiceUuid, {{deviceId, boxServiceUuid, boxCharUuid, true, false, true}}};
    emit servicesDiscovered(deviceId);
    co_return Result::success({genericAccess, boxService});
}

bool SimulatedBoxCentral::isBoxCharacteristic(const BleCharacteristic& characteristic) const
{
    return characteristic.deviceId == QLatin1String(boxId) &&
           characteristic.serviceUuid == boxServiceUuid && characteristic.uuid == boxCharUuid;
}

QCoro::Task<Result<QByteArray>>
SimulatedBoxCentral::readCharacteristic(const BleCharacteristic& characteristic)
{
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
    const bool slow = m_link.fault() == BoxFault::SlowReads;
    QPointer self(this);
    ++m_radioOperations;
    co_await QCoro::sleepFor(slow ? m_slowReadDelay : m_readLatency);
    if (!self) {
        co_return Result::failure(notConnected().error);
    }
    --m_radioOperations;
    if (!boxConnected()) {
        co_return Result::failure(notConnected().error);
    }
    if (characteristic.deviceId == QLatin1String(boxId) && characteristic.uuid == deviceNameUuid) {
        co_return Result::success(QByteArray(boxName));
    }
    if (!isBoxCharacteristic(characteristic)) {
        co_return Result::failure(QStringLiteral("unknown characteristic"));
    }
    const auto outcome = m_link.read();
    if (outcome.dropsLink) {
        dropConnection();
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
    if (!boxConnected()) {
        co_return notConnected();
    }
    if (!isBoxCharacteristic(characteristic)) {
        co_return BleStatus::failure(QStringLiteral("characteristic not writable"));
    }
    m_link.write(value);
    co_return BleStatus::success();
}
