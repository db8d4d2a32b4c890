#pragma once

#include "BoxFault.h"
#include "SimulatedBox.h"
#include "SimulatedBoxLink.h"
#include "common/Clock.h"
#include "system/BleCentral.h"
#include "system/BlePendingResult.h"

#include <chrono>
#include <memory>

// A Bluetooth LE central with one simulated Zelvora.Box in reach (and one nameless device
// beside it, as a real scan finds). The box speaks the box protocol on its characteristic.
// Every radio operation yields to the event loop and takes the configured latency.
class SimulatedBoxCentral : public BleCentral
{
    Q_OBJECT
public:
    static constexpr const char* boxId = "5A:E1:0B:20:41:C1";
    static constexpr const char* boxName = "Zelvora.Box 2041";
    static constexpr int boxRssi = -61;

    explicit SimulatedBoxCentral(QObject* parent = nullptr);
    ~SimulatedBoxCentral() override;

    SimulatedBox& box() { return m_box; }
    SimulatedBoxLink& link() { return m_link; }
    const SimulatedBoxLink& link() const { return m_link; }

    void setAdapterState(AdapterState state);
    void setLatency(std::chrono::milliseconds read, std::chrono::milliseconds write);
    void setConnectDelay(std::chrono::milliseconds delay) { m_connectDelay = delay; }
    // Times the scans: tests hand in a clock they move themselves. Must outlive the central.
    void setScanClock(Clock& clock) { m_scanClock = &clock; }
    void setFault(BoxFault fault) { m_link.setFault(fault); }
    // How long a read takes under BoxFault::SlowReads.
    void setSlowReadDelay(std::chrono::milliseconds delay) { m_slowReadDelay = delay; }
    // Drops the connection as the box does when it goes out of reach.
    void dropConnection();
    // Reads and writes still taking their time on the radio.
    int radioOperations() const { return m_radioOperations; }

    AdapterState adapterState() const override { return m_adapterState; }
    bool isScanning() const override { return m_scanEnd != nullptr; }
    QList<BleScanResult> scanResults() const override { return m_results; }
    DeviceState deviceState(const QString& deviceId) const override;

    QCoro::Task<BleStatus> startScan(std::chrono::milliseconds timeout) override;
    void stopScan() override;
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
    QCoro::Task<Result<QByteArray>> read(BleCharacteristic characteristic);
    QCoro::Task<BleStatus> write(BleCharacteristic characteristic, QByteArray value);
    bool isBoxCharacteristic(const BleCharacteristic& characteristic) const;
    bool boxConnected() const;
    void setBoxState(DeviceState state);

    SimulatedBox m_box;
    SimulatedBoxLink m_link{m_box};
    AdapterState m_adapterState = AdapterState::On;
    DeviceState m_boxState = DeviceState::Disconnected;
    std::chrono::milliseconds m_readLatency{0};
    std::chrono::milliseconds m_writeLatency{0};
    std::chrono::milliseconds m_connectDelay{20};
    std::chrono::milliseconds m_slowReadDelay{5000};
    int m_radioOperations = 0;
    Clock* m_scanClock;
    std::shared_ptr<BlePendingResult<bool>> m_scanEnd;
    QList<BleScanResult> m_results;
};
