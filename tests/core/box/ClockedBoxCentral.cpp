/*
 * Stands in for a connected Bluetooth LE central whose reads take time on a FakeClock. Each read
 * and write is logged in m_operations together with the clock time it began. Writes go to the
 * simulated box link unless their running index is the one set to fail. Reads either wait the read
 * time and then answer from the script or the link, or are queued until releaseHeldRead hands them
 * a value. Scan and connection calls report success at once, and requestMtu grants whatever MTU is
 * asked for.
 */
#include "ClockedBoxCentral.h"

#include "SimulatedBoxCentral.h"
#include "box/BoxConstants.h"

ClockedBoxCentral::ClockedBoxCentral(FakeClock& clock) : m_clock(clock) {}

BleCharacteristic ClockedBoxCentral::characteristic() const
{
    return {QString::fromLatin1(SimulatedBoxCentral::boxId),
            QUuid(QString::fromLatin1(BoxLink::serviceUUID)),
            QUuid(QString::fromLatin1(BoxLink::charUUID)),
            true,
            true,
            true};
}

QList<BleService> ClockedBoxCentral::services() const
{
    const BleCharacteristic box = characteristic();
    // One service holding only the box characteristic, so discovery finds nothing else.
    return {{box.deviceId, box.serviceUuid, {box}}};
}

void ClockedBoxCentral::releaseHeldRead(const QByteArray& value)
{
    // A release with nothing held is ignored, so a cleanup loop may call it more often than reads
    // are held.
    if (m_held.empty()) {
        return;
    }
    // Held reads are completed first in, first out, in the order the protocol issued them.
    const PendingRead oldest = m_held.front();
    m_held.pop_front();
    oldest->complete(Result<QByteArray>::success(value));
}

BleCentral::DeviceState ClockedBoxCentral::deviceState(const QString&) const
{
    return DeviceState::Connected;
}

QCoro::Task<BleStatus> ClockedBoxCentral::startScan(std::chrono::milliseconds)
{
    co_return BleStatus::success();
}

QCoro::Task<QList<BleDevice>> ClockedBoxCentral::connectedDevices()
{
    co_return QList<BleDevice>{};
}

QCoro::Task<BleStatus> ClockedBoxCentral::connectDevice(const QString&)
{
    co_return BleStatus::success();
}

QCoro::Task<BleStatus> ClockedBoxCentral::disconnectDevice(const QString&)
{
    co_return BleStatus::success();
}

QCoro::Task<Result<int>> ClockedBoxCentral::requestMtu(const QString&, int mtu)
{
    co_return Result<int>::success(mtu);
}

QCoro::Task<Result<QList<BleService>>> ClockedBoxCentral::discoverServices(const QString&)
{
    co_return Result<QList<BleService>>::success(services());
}

QCoro::Task<Result<QByteArray>> ClockedBoxCentral::readCharacteristic(const BleCharacteristic&)
{
    return read();
}

QCoro::Task<BleStatus> ClockedBoxCentral::writeWithoutResponse(const BleCharacteristic&,
                                                               const QByteArray& value)
{
    return write(value);
}

QCoro::Task<> ClockedBoxCentral::elapse(std::chrono::milliseconds time)
{
    auto done = BlePendingResult<bool>::create();
    // The coroutine resumes only when the fake clock runs this alarm, so a read's duration costs
    // no real time.
    const auto alarm = m_clock.callAfter(time, [done] { done->complete(true); });
    co_await done->wait();
}

QCoro::Task<Result<QByteArray>> ClockedBoxCentral::read()
{
    // The read's start time is noted before any suspension, so concurrent operations keep their
    // order in the log.
    m_operations.append({Operation::Kind::Read, m_clock.now(), {}});
    // The index is kept because later operations append while this read waits; its value is filled
    // in afterwards.
    const qsizetype index = m_operations.size() - 1;
    // A held read skips the read time and the script, and its log entry keeps an empty value.
    if (m_holdReads) {
        auto held = BlePendingResult<Result<QByteArray>>::create();
        m_held.push_back(held);
        auto result = co_await held->wait();
        co_return *result;
    }
    co_await elapse(m_readTime);
    // Script numbers count from 0 since scriptReads, one per scripted read, e.g. the third read
    // after scripting gets 2.
    Result<QByteArray> result =
        m_script ? m_script(m_scriptedReads++) : Result<QByteArray>::success(m_link.read().value);
    // A failed read is logged with an empty value.
    m_operations[index].value = result.value.value_or(QByteArray());
    co_return result;
}

QCoro::Task<BleStatus> ClockedBoxCentral::write(QByteArray value)
{
    m_operations.append({Operation::Kind::Write, m_clock.now(), value});
    // The counter advances on every write, the refused one included, and with the default -1 no
    // write index matches, so no write fails.
    if (m_writes++ == m_failingWrite) {
        // The refused write is still logged but never reaches the link.
        co_return BleStatus::failure(QStringLiteral("write refused by the radio"));
    }
    m_link.write(value);
    co_return BleStatus::success();
}
