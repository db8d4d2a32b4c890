/*
 * Drives the two BleCentral implementations through the same coroutine calls, each awaited
 * synchronously with QCoro::waitFor. The QtBluetooth central is checked only on machines without
 * an adapter, where every scan, connect, discovery, MTU request, read and write must fail and
 * leave the device disconnected. The simulated central is checked for its scan results, the order
 * of its connection states, and the service and characteristic that BoxLink names.
 */
#include "SimulatedBoxCentral.h"
#include "box/BoxConstants.h"
#include "platform/QtBleCentral.h"

#include <QBluetoothLocalDevice>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Both centrals behind the interface: the QtBluetooth one as it behaves without an adapter,
// and the simulated box as the discovery and dashboard screens see it.
class BleCentralsTest : public QObject
{
    Q_OBJECT
private slots:
    void qtCentralWithoutAdapterFailsCleanly();
    void simulatedScanFindsNamedBox();
    void simulatedConnectionReportsItsStates();
    void simulatedBoxOffersItsService();
};

void BleCentralsTest::qtCentralWithoutAdapterFailsCleanly()
{
    // With a real adapter these failures would not hold, so the slot is skipped.
    if (QBluetoothLocalDevice().isValid()) {
        QSKIP("a Bluetooth adapter is present");
    }
    QtBleCentral central;
    QCOMPARE(central.adapterState(), BleCentral::AdapterState::Unavailable);

    QSignalSpy scanning(&central, &BleCentral::scanningChanged);
    // A two-second scan must come back with an error and scanning off, not hang.
    const BleStatus scan = QCoro::waitFor(central.startScan(2s));
    QVERIFY(!scan.ok());
    QVERIFY(!central.isScanning());
    QCOMPARE(scanning.count(), 2); // on, then off again
    QVERIFY(central.scanResults().isEmpty());

    // An arbitrary address; without an adapter no call on it can succeed.
    const QString device = QStringLiteral("5A:E1:0B:20:41:C1");
    QVERIFY(!QCoro::waitFor(central.connectDevice(device)).ok());
    QCOMPARE(central.deviceState(device), BleCentral::DeviceState::Disconnected);
    QVERIFY(!QCoro::waitFor(central.discoverServices(device)).ok());
    QVERIFY(!QCoro::waitFor(central.requestMtu(device, BoxLink::maxMTU)).ok());
    const BleCharacteristic box{device, QUuid(QString::fromLatin1(BoxLink::serviceUUID)),
                                QUuid(QString::fromLatin1(BoxLink::charUUID))};
    QVERIFY(!QCoro::waitFor(central.readCharacteristic(box)).ok());
    QVERIFY(!QCoro::waitFor(central.writeWithoutResponse(box, "#")).ok());
    QVERIFY(QCoro::waitFor(central.connectedDevices()).isEmpty());
}

void BleCentralsTest::simulatedScanFindsNamedBox()
{
    SimulatedBoxCentral central;
    QSignalSpy scanning(&central, &BleCentral::scanningChanged);
    QVERIFY(QCoro::waitFor(central.startScan(400ms)).ok());
    QCOMPARE(scanning.count(), 2);
    QVERIFY(!central.isScanning());
    const QList<BleScanResult> results = central.scanResults();
    // The simulated scan finds the named box at its fixed signal strength and one unnamed device.
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].device.name, QString::fromLatin1(SimulatedBoxCentral::boxName));
    QCOMPARE(results[0].rssi, SimulatedBoxCentral::boxRssi);
    QVERIFY(results[1].device.name.isEmpty());

    central.setAdapterState(BleCentral::AdapterState::Off);
    QVERIFY(!QCoro::waitFor(central.startScan(400ms)).ok());
}

void BleCentralsTest::simulatedConnectionReportsItsStates()
{
    SimulatedBoxCentral central;
    const QString box = QString::fromLatin1(SimulatedBoxCentral::boxId);
    QSignalSpy states(&central, &BleCentral::deviceStateChanged);
    QVERIFY(QCoro::waitFor(central.connectDevice(box)).ok());
    QCOMPARE(QCoro::waitFor(central.connectedDevices()).size(), 1);
    QCOMPARE(QCoro::waitFor(central.requestMtu(box, BoxLink::maxMTU)).value, BoxLink::maxMTU);
    QVERIFY(QCoro::waitFor(central.disconnectDevice(box)).ok());
    QVERIFY(QCoro::waitFor(central.connectedDevices()).isEmpty());

    QList<BleCentral::DeviceState> seen;
    for (const QList<QVariant>& signal : states) {
        // The state is the second argument of deviceStateChanged.
        seen.append(signal.at(1).value<BleCentral::DeviceState>());
    }
    using S = BleCentral::DeviceState;
    QCOMPARE(seen, (QList{S::Connecting, S::Connected, S::Disconnecting, S::Disconnected}));
    // Only the simulated box's own id can be connected.
    QVERIFY(!QCoro::waitFor(central.connectDevice("C4:7F:51:03:9A:11")).ok());
}

void BleCentralsTest::simulatedBoxOffersItsService()
{
    SimulatedBoxCentral central;
    const QString box = QString::fromLatin1(SimulatedBoxCentral::boxId);
    // Services cannot be discovered before connecting.
    QVERIFY(!QCoro::waitFor(central.discoverServices(box)).ok());
    QVERIFY(QCoro::waitFor(central.connectDevice(box)).ok());
    const auto services = QCoro::waitFor(central.discoverServices(box));
    QVERIFY(services.ok());
    const auto boxService =
        std::find_if(services.value->begin(), services.value->end(), [](const BleService& s) {
            return s.uuid == QUuid(QString::fromLatin1(BoxLink::serviceUUID));
        });
    QVERIFY(boxService != services.value->end());
    // The box characteristic is the first one of the service found by its UUID, and must allow
    // both reading and writing without response.
    const BleCharacteristic& c = boxService->characteristics.first();
    QCOMPARE(c.uuid, QUuid(QString::fromLatin1(BoxLink::charUUID)));
    QVERIFY(c.canRead && c.canWriteWithoutResponse);
    // Before any command the characteristic holds the byte 1.
    QCOMPARE(QCoro::waitFor(central.readCharacteristic(c)).value, QByteArray(1, '\x01'));
}

QTEST_GUILESS_MAIN(BleCentralsTest)
#include "tst_ble_centrals.moc"
