#pragma once

#include "BoxFault.h"
#include "SimulatedBox.h"
#include "SimulatedBoxLink.h"
#include "common/Clock.h"
#include "system/BleCentral.h"
#include "system/BlePendingResult.h"

#include <chrono>
#include <memory>
#include <vector>

// A Bluetooth LE central with simulated Zelvora.Boxes in reach: one from the start, more when
// added (and one nameless device beside them, as a real scan finds). Each box speaks the box
// protocol on its own characteristic and keeps its own meters and connection. Every radio
// operation yields to the event loop and takes the configured latency.
class SimulatedBoxCentral : public BleCentral
{
    Q_OBJECT
public:
    // The box in reach from the start.
    static constexpr const char* boxId = "5A:E1:0B:20:41:C1";
    static constexpr const char* boxName = "Zelvora.Box 2041";
    static constexpr int boxRssi = -61;

    explicit SimulatedBoxCentral(QObject* parent = nullptr);
    ~SimulatedBoxCentral() override;

    // Another box in reach, with the demo meters until given others.
    void addBox(const QString& id, const QString& name, int rssi);
    // The box from the start, or the one with that id (which must be in reach).
    SimulatedBox& box(const QString& id = QString::fromLatin1(boxId));
    SimulatedBoxLink& link(const QString& id = QString::fromLatin1(boxId));
    const SimulatedBoxLink& link(const QString& id = QString::fromLatin1(boxId)) const;

    void setAdapterState(AdapterState state);
    void setLatency(std::chrono::milliseconds read, std::chrono::milliseconds write);
    void setConnectDelay(std::chrono::milliseconds delay) { m_connectDelay = delay; }
    // Times the scans: tests hand in a clock they move themselves. Must outlive the central.
    void setScanClock(Clock& clock) { m_scanClock = &clock; }
    // Every box misbehaves that way from now on.
    void setFault(BoxFault fault);
    // How long a read takes under BoxFault::SlowReads.
    void setSlowReadDelay(std::chrono::milliseconds delay) { m_slowReadDelay = delay; }
    // Drops every connection, as the boxes do when they go out of reach.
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
    // One box in reach: what it knows, its side of the characteristic, its connection.
    struct Device
    {
        Device(QString deviceId, QString deviceName, int signalStrength)
            : id(std::move(deviceId)), name(std::move(deviceName)), rssi(signalStrength)
        {}
        QString id;
        QString name;
        int rssi;
        SimulatedBox box;
        SimulatedBoxLink link{box};
        DeviceState state = DeviceState::Disconnected;
    };

    Device* device(const QString& id) const;
    // The device a test names; one not in reach ends the test program.
    Device& inReach(const QString& id) const;
    Device* connectedDevice(const QString& id) const;
    void setState(Device& device, DeviceState state);
    void drop(Device& device);
    QCoro::Task<Result<QByteArray>> read(BleCharacteristic characteristic);
    QCoro::Task<BleStatus> write(BleCharacteristic characteristic, QByteArray value);

    std::vector<std::unique_ptr<Device>> m_devices;
    AdapterState m_adapterState = AdapterState::On;
    std::chrono::milliseconds m_readLatency{0};
    std::chrono::milliseconds m_writeLatency{0};
    std::chrono::milliseconds m_connectDelay{20};
    std::chrono::milliseconds m_slowReadDelay{5000};
    int m_radioOperations = 0;
    Clock* m_scanClock;
    std::shared_ptr<BlePendingResult<bool>> m_scanEnd;
    QList<BleScanResult> m_results;
};
