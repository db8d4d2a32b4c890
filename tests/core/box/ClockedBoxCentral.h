#pragma once

#include "SimulatedBoxLink.h"
#include "fakes/FakeClock.h"
#include "system/BleCentral.h"
#include "system/BlePendingResult.h"

#include <QList>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

// A connected simulated box whose radio operations take their time on a fake clock, and which
// notes when each one began: the protocol's pacing and silence handling are checked without
// waiting. Only the box's characteristic is served.
class ClockedBoxCentral : public BleCentral
{
    Q_OBJECT
public:
    struct Operation
    {
        enum class Kind { Write, Read };
        Kind kind;
        std::chrono::milliseconds at;
        QByteArray value; // written, or read (empty for a read still held)
    };

    explicit ClockedBoxCentral(FakeClock& clock);

    SimulatedBox& box() { return m_box; }
    SimulatedBoxLink& link() { return m_link; }
    QList<BleService> services() const;
    BleCharacteristic characteristic() const;

    // How long each read takes.
    void setReadTime(std::chrono::milliseconds time) { m_readTime = time; }
    // Reads from now on answer what `script` gives for their number (0 = the first read after
    // scripting began) instead of the simulated box: a box misbehaving in ways it does not.
    using ReadScript = std::function<Result<QByteArray>(int read)>;
    void scriptReads(ReadScript script)
    {
        m_script = std::move(script);
        m_scriptedReads = 0;
    }
    // The write with this index (0 = the first) fails.
    void failWrite(int index) { m_failingWrite = index; }
    // Reads from now on do not come back until released, oldest first.
    void holdReads(bool hold) { m_holdReads = hold; }
    int heldReads() const { return int(m_held.size()); }
    void releaseHeldRead(const QByteArray& value);
    const QList<Operation>& operations() const { return m_operations; }

    AdapterState adapterState() const override { return AdapterState::On; }
    bool isScanning() const override { return false; }
    QList<BleScanResult> scanResults() const override { return {}; }
    DeviceState deviceState(const QString& deviceId) const override;
    QCoro::Task<BleStatus> startScan(std::chrono::milliseconds timeout) override;
    void stopScan() override {}
    QCoro::Task<QList<BleDevice>> connectedDevices() override;
    QCoro::Task<BleStatus> connectDevice(const QString& deviceId) override;
    QCoro::Task<BleStatus> disconnectDevice(const QString& deviceId) override;
    QCoro::Task<Result<int>> requestMtu(const QString& deviceId, int mtu) override;
    QCoro::Task<Result<QList<BleService>>> discoverServices(const QString& deviceId) override;
    QCoro::Task<Result<QByteArray>>
    readCharacteristic(const BleCharacteristic& characteristic) override;
    QCoro::Task<BleStatus> writeWithoutResponse(const BleCharacteristic& characteristic,
                                                const QByteArray& value) override;

private:
    using PendingRead = std::shared_ptr<BlePendingResult<Result<QByteArray>>>;

    QCoro::Task<> elapse(std::chrono::milliseconds time);
    QCoro::Task<Result<QByteArray>> read();
    QCoro::Task<BleStatus> write(QByteArray value);

    FakeClock& m_clock;
    SimulatedBox m_box;
    SimulatedBoxLink m_link{m_box};
    std::chrono::milliseconds m_readTime{0};
    int m_failingWrite = -1;
    int m_writes = 0;
    bool m_holdReads = false;
    ReadScript m_script;
    int m_scriptedReads = 0;
    std::deque<PendingRead> m_held;
    QList<Operation> m_operations;
};
