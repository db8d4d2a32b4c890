#pragma once

#include "system/BleCentral.h"
#include "system/BlePendingResult.h"

#include <QBluetoothDeviceInfo>
#include <QCoro/QCoroTask>
#include <QList>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QMap>
#include <QObject>

#include <deque>
#include <memory>

// One remote device behind QtBluetooth: its controller, its discovered services and the
// operations waiting for the radio. Every wait is bounded, and a lost connection fails whatever
// is still waiting instead of leaving it suspended.
class QtBleConnection : public QObject
{
    Q_OBJECT
public:
    QtBleConnection(QString deviceId, const QBluetoothDeviceInfo& device,
                    QObject* parent = nullptr);
    ~QtBleConnection() override;

    BleCentral::DeviceState state() const { return m_state; }
    int mtu() const;

    QCoro::Task<BleStatus> connectToDevice();
    QCoro::Task<BleStatus> disconnectFromDevice();
    QCoro::Task<Result<QList<BleService>>> discoverServices();
    // By value: the caller's objects may be gone when the task resumes.
    QCoro::Task<Result<QByteArray>> read(BleCharacteristic characteristic);
    QCoro::Task<BleStatus> write(BleCharacteristic characteristic, QByteArray value);

signals:
    void stateChanged(BleCentral::DeviceState state);

private:
    using StatusWaiter = std::shared_ptr<BlePendingResult<BleStatus>>;
    using ReadWaiter = std::shared_ptr<BlePendingResult<Result<QByteArray>>>;

    // A read asked of the radio, in the order asked; it stays until the radio answers it or
    // fails, also after its waiter timed out.
    struct PendingRead
    {
        QBluetoothUuid characteristic;
        ReadWaiter waiter;
    };

    void createController();
    void setState(BleCentral::DeviceState state);
    void onControllerError(QLowEnergyController::Error error);
    void onDisconnected();
    QCoro::Task<BleStatus> discoverDetails(QLowEnergyService* service);
    QList<BleService> describeServices() const;
    QLowEnergyService* serviceFor(const BleCharacteristic& characteristic) const;
    void watchService(QLowEnergyService* service);
    void failPendingReads(QLowEnergyService* service, const QString& error);
    void failEverything(const QString& error);
    QString controllerError() const;

    QString m_deviceId;
    QBluetoothDeviceInfo m_device;
    QLowEnergyController* m_controller = nullptr;
    BleCentral::DeviceState m_state = BleCentral::DeviceState::Disconnected;
    StatusWaiter m_connectWaiter;
    StatusWaiter m_disconnectWaiter;
    StatusWaiter m_discoveryWaiter;
    bool m_servicesKnown = false;
    QMap<QBluetoothUuid, QLowEnergyService*> m_services;
    std::deque<PendingRead> m_pendingReads;
    QMap<QLowEnergyService*, StatusWaiter> m_detailWaiters;
    QMap<QLowEnergyService*, StatusWaiter> m_writeWaiters;
};
