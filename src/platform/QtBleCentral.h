/*
 * Declares the QtBluetooth implementation of BleCentral. The inline getters return scan state and
 * results straight from members, while scanning, connecting and GATT operations are coroutine
 * tasks that report success or failure as BleStatus or Result values. Devices are addressed by a
 * string id. Each device seen in a scan is kept by id with its QBluetoothDeviceInfo, and
 * per-device work goes to QtBleConnection objects held in a hash by the same kind of id.
 */
#pragma once

#include "system/BleCentral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QHash>
#include <QPointer>

#include <memory>

class QtBleConnection;

// The Bluetooth LE central on QtBluetooth. Without an adapter every operation fails cleanly:
// the adapter is reported unavailable, scans end at once with the agent's error and
// connections fail with the controller's.
class QtBleCentral : public BleCentral
{
    Q_OBJECT
public:
    explicit QtBleCentral(QObject* parent = nullptr);
    ~QtBleCentral() override;

    AdapterState adapterState() const override;
    bool isScanning() const override { return m_scanning; }
    // Returns the list by value; QList is implicitly shared, so the caller's copy stays unchanged
    // while later results are appended.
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
    static QString idOf(const QBluetoothDeviceInfo& info);
    void setScanning(bool scanning);
    void rememberResult(const QBluetoothDeviceInfo& info);
    QBluetoothDeviceInfo deviceInfo(const QString& deviceId) const;
    QtBleConnection* connection(const QString& deviceId);

    QBluetoothLocalDevice m_adapter;
    // Held through QPointer, so an agent that has been deleted reads as null instead of dangling.
    QPointer<QBluetoothDeviceDiscoveryAgent> m_agent;
    bool m_scanning = false;
    QList<BleScanResult> m_results;
    QHash<QString, QBluetoothDeviceInfo> m_seenDevices;
    QHash<QString, QtBleConnection*> m_connections;
};
