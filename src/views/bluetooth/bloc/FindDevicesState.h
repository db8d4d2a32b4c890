#pragma once

#include "common/Clock.h"
#include "system/BleCentral.h"
#include "views/bluetooth/model/BleScanTableModel.h"
#include "views/bluetooth/model/ConnectedDevicesModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// The discovery screen: the devices the system holds connected, asked for every 2 s while the
// screen lives, and the table of the named devices a scan finds.
class FindDevicesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BoxScreens")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(ConnectedDevicesModel* connectedDevices READ connectedDevices CONSTANT)
    Q_PROPERTY(BleScanTableModel* scanResults READ scanResults CONSTANT)
public:
    static constexpr std::chrono::milliseconds connectedPoll{2000};
    // The scan of the "Suchen" button and of pulling the table down.
    static constexpr std::chrono::milliseconds userScan{4000};

    // `clock` paces the connected-devices query and must outlive the state.
    FindDevicesState(BleCentral* central, Clock& clock, QObject* parent = nullptr);

    bool scanning() const { return m_central && m_central->isScanning(); }
    ConnectedDevicesModel* connectedDevices() { return &m_connected; }
    BleScanTableModel* scanResults() { return &m_scanResults; }

    Q_INVOKABLE void startScan();
    Q_INVOKABLE void stopScan();
    Q_INVOKABLE void disconnectDevice(const QString& deviceId);

signals:
    void scanningChanged();

private:
    void scheduleQuery();
    QCoro::Task<> queryConnected();

    QPointer<BleCentral> m_central;
    Clock& m_clock;
    ConnectedDevicesModel m_connected;
    BleScanTableModel m_scanResults;
    std::unique_ptr<Clock::Alarm> m_nextQuery;
};
