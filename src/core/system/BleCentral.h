#pragma once

#include "system/BleTypes.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

// The Bluetooth LE central as the box screens use it. Operations that wait for the radio are
// tasks whose results carry failures as values. Streams that remember their last value are
// properties with a change signal. Implementations copy their arguments before they first
// suspend: a caller may stop waiting (at its deadline) and drop what it passed.
class BleCentral : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AdapterState adapterState READ adapterState NOTIFY adapterStateChanged)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
public:
    static constexpr const char* pluginName = "ble_central";

    enum class AdapterState { Unknown, Unavailable, Unauthorized, TurningOn, On, TurningOff, Off };
    Q_ENUM(AdapterState)
    enum class DeviceState { Disconnected, Connecting, Connected, Disconnecting };
    Q_ENUM(DeviceState)

    using QObject::QObject;
    ~BleCentral() override;

    // Lower-case names as the screens show them ("turningOff", "connecting").
    static QString adapterStateName(AdapterState state);
    static QString deviceStateName(DeviceState state);

    virtual AdapterState adapterState() const = 0;
    virtual bool isScanning() const = 0;
    // The results of the running or the last scan, one per device, in the order found.
    virtual QList<BleScanResult> scanResults() const = 0;
    virtual DeviceState deviceState(const QString& deviceId) const = 0;

    // The scan stops by itself after `timeout`; the task completes when the scan has ended.
    virtual QCoro::Task<BleStatus> startScan(std::chrono::milliseconds timeout) = 0;
    virtual void stopScan() = 0;
    // The devices the system holds connected.
    virtual QCoro::Task<QList<BleDevice>> connectedDevices() = 0;
    // Both complete when the device has reached the state asked for or the attempt failed; every
    // step is reported on deviceStateChanged as well.
    virtual QCoro::Task<BleStatus> connectDevice(const QString& deviceId) = 0;
    virtual QCoro::Task<BleStatus> disconnectDevice(const QString& deviceId) = 0;
    // Answers the MTU in force afterwards, which the platform may have chosen itself.
    virtual QCoro::Task<Result<int>> requestMtu(const QString& deviceId, int mtu) = 0;
    // Services with their characteristics, in discovery order.
    virtual QCoro::Task<Result<QList<BleService>>> discoverServices(const QString& deviceId) = 0;
    virtual QCoro::Task<Result<QByteArray>>
    readCharacteristic(const BleCharacteristic& characteristic) = 0;
    virtual QCoro::Task<BleStatus> writeWithoutResponse(const BleCharacteristic& characteristic,
                                                        const QByteArray& value) = 0;

signals:
    void adapterStateChanged(BleCentral::AdapterState state);
    void scanningChanged(bool scanning);
    void scanResultsChanged();
    void deviceStateChanged(const QString& deviceId, BleCentral::DeviceState state);
    void servicesDiscovered(const QString& deviceId);
};
