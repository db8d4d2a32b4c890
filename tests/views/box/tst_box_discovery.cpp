/*
 * Checks what a user meets before and while connecting to a box: the text for each Bluetooth
 * adapter state, the sortable scan table, timed scans and polling of connected devices, and the
 * connect button. Scanning and polling run on the fixture's clock and move only through
 * box.advance, so durations are checked exactly at their edges. The button test records label and
 * enabled state on each changed signal, so it checks the sequence of steps, not just the end
 * state.
 */
#include "BoxScreenFixture.h"
#include "views/bluetooth/bloc/BluetoothAdapterState.h"
#include "views/bluetooth/bloc/FindDevicesState.h"
#include "views/bluetooth/model/BleScanTableModel.h"
#include "views/box/bloc/BleConnectionButtonState.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using AdapterState = BleCentral::AdapterState;

// Finding a box: the adapter's state, the scan table, the scans and the connection button.
class BoxDiscoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void adapterStateText_data();
    void adapterStateText();
    void adapterSwitchedOnShowsDiscovery();
    void scanTableSorts_data();
    void scanTableSorts();
    void userScanRunsFourSeconds();
    void connectedDevicesAskedEveryTwoSeconds();
    void connectionButtonFollowsDevice();
};

// Off and TurningOff share one text; each row's state, TurningOn included, still counts as not on.
void BoxDiscoveryTest::adapterStateText_data()
{
    QTest::addColumn<AdapterState>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("off") << AdapterState::Off << "Bluetooth Adapter ist aus.";
    QTest::newRow("turning off") << AdapterState::TurningOff << "Bluetooth Adapter ist aus.";
    QTest::newRow("turning on") << AdapterState::TurningOn << "Bluetooth Adapter ist an.";
    QTest::newRow("unauthorized") << AdapterState::Unauthorized
                                  << "Bluetooth ist für Zelvora nicht erlaubt.";
    QTest::newRow("unavailable") << AdapterState::Unavailable << "Kein Bluetooth Adapter gefunden.";
    QTest::newRow("unknown") << AdapterState::Unknown << "Bluetooth Adapter wird geprüft.";
}

void BoxDiscoveryTest::adapterStateText()
{
    QFETCH(AdapterState, state);
    QFETCH(QString, text);
    BoxScreenFixture box;
    // The state is set before the adapter holder is built, so the holder sees it from the start.
    box.central.setAdapterState(state);
    const BluetoothAdapterState adapter(&box.central);
    QVERIFY(!adapter.isOn());
    QCOMPARE(adapter.offText(), text);
}

// A refused brief scan must not stop the holder from following the central: switching the adapter
// on afterwards emits changed exactly once, and isOn turns true.
void BoxDiscoveryTest::adapterSwitchedOnShowsDiscovery()
{
    BoxScreenFixture box;
    box.central.setAdapterState(AdapterState::Off);
    BluetoothAdapterState adapter(&box.central);
    QSignalSpy changed(&adapter, &BluetoothAdapterState::changed);
    // The notice screen scans briefly; with the adapter off the scan is refused at once.
    adapter.scanBriefly();
    box.central.setAdapterState(AdapterState::On);
    QCOMPARE(changed.count(), 1);
    QVERIFY(adapter.isOn());
}

void BoxDiscoveryTest::scanTableSorts_data()
{
    // Column 0 is the level and column 1 the name; each tap on the same column flips the
    // direction.
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("ascending");
    // Received: Box B (-70), Box A (-50), Box C (-90); one result without a name.
    QTest::newRow("as found, unnamed left out")
        << QList<int>{} << QStringList{"B", "A", "C"} << true;
    // Ascending by level puts the weakest first: C (-90), B (-70), A (-50).
    QTest::newRow("Pegel once: ascending") << QList<int>{0} << QStringList{"C", "B", "A"} << true;
    QTest::newRow("Pegel twice: descending")
        << QList<int>{0, 0} << QStringList{"A", "B", "C"} << false;
    QTest::newRow("Seriennummer: by name") << QList<int>{1} << QStringList{"A", "B", "C"} << true;
    QTest::newRow("Seriennummer twice: by name descending")
        << QList<int>{1, 1} << QStringList{"C", "B", "A"} << false;
}

void BoxDiscoveryTest::scanTableSorts()
{
    QFETCH(QList<int>, taps);
    QFETCH(QStringList, names);
    QFETCH(bool, ascending);
    BleScanTableModel table;
    // -9 would sort after -70 as text; as integers it is the strongest.
    table.setResults({{{"b", "B"}, -70}, {{"x", ""}, -9}, {{"a", "A"}, -50}, {{"c", "C"}, -90}});
    for (const int column : taps) {
        table.tapHeader(column);
    }
    QStringList shown;
    for (int row = 0; row < table.rowCount(); ++row) {
        shown << table.index(row).data(BleScanTableModel::NameRole).toString();
    }
    QCOMPARE(shown, names);
    QCOMPARE(table.sortAscending(), ascending);
}

void BoxDiscoveryTest::userScanRunsFourSeconds()
{
    BoxScreenFixture box;
    // Scan durations count on the fixture clock: 0 + 200 + 3700 ms is still scanning, and 100 ms
    // more, 4000 ms in total, has stopped.
    FindDevicesState screen(&box.central, box.clock);
    screen.startScan();
    // Lets the started scan take effect before it is checked.
    box.advance(0ms);
    QVERIFY(screen.scanning());
    box.advance(200ms);
    // The box advertises; the nameless device beside it is not listed.
    QCOMPARE(screen.scanResults()->rowCount(), 1);
    QCOMPARE(screen.scanResults()->index(0).data(BleScanTableModel::NameRole).toString(),
             QString::fromLatin1(SimulatedBoxCentral::boxName));
    box.advance(3700ms);
    QVERIFY(screen.scanning());
    box.advance(100ms);
    QVERIFY(!screen.scanning());

    // The stop button ends a scan before its time.
    screen.startScan();
    box.advance(0ms);
    QVERIFY(screen.scanning());
    // Ends the scan at once, without waiting out its four seconds.
    screen.stopScan();
    box.advance(0ms);
    QVERIFY(!screen.scanning());
}

void BoxDiscoveryTest::connectedDevicesAskedEveryTwoSeconds()
{
    BoxScreenFixture box;
    QVERIFY(box.connectBox());
    FindDevicesState screen(&box.central, box.clock);
    // The first query of connected devices runs at time zero.
    box.advance(0ms);
    ConnectedDevicesModel* devices = screen.connectedDevices();
    QCOMPARE(devices->rowCount(), 1);
    QVERIFY(devices->index(0).data(ConnectedDevicesModel::ConnectedRole).toBool());

    screen.disconnectDevice(BoxScreenFixture::boxId());
    // QTRY because disconnecting completes asynchronously; the row stays and is only marked as not
    // connected.
    QTRY_VERIFY(!devices->index(0).data(ConnectedDevicesModel::ConnectedRole).toBool());
    // Listed until the next query.
    QCOMPARE(devices->rowCount(), 1);
    // The row goes only with the next query, 2000 ms on: 1900 ms still shows it, and 100 ms more
    // removes it.
    box.advance(1900ms);
    QCOMPARE(devices->rowCount(), 1);
    box.advance(100ms);
    QCOMPARE(devices->rowCount(), 0);
}

void BoxDiscoveryTest::connectionButtonFollowsDevice()
{
    BoxScreenFixture box;
    BleConnectionButtonState button(&box.central, BoxScreenFixture::boxId());
    // Disconnected, the button shows the connect label and is enabled.
    QCOMPARE(button.label(), QStringLiteral("Verbinden"));
    QCOMPARE(button.color(), QColor::fromRgba(0xFFF44336u));
    QVERIFY(button.enabled());

    QStringList labels;
    QList<bool> enabled;
    connect(&button, &BleConnectionButtonState::changed, this, [&] {
        labels << button.label();
        enabled << button.enabled();
    });
    button.activate();
    // Connecting passes through a disabled step before the enabled disconnect label.
    QTRY_COMPARE(labels, QStringList({"CONNECTING", "Trennen"}));
    QCOMPARE(enabled, QList<bool>({false, true}));
    QCOMPARE(button.color(), QColor::fromRgba(0xFF4CAF50u));
    QCOMPARE(button.iconName(), QStringLiteral("bluetooth_connected"));
    // The button asks for the larger MTU right after connecting.
    QTRY_COMPARE(box.central.mtuRequests.size(), 1);

    labels.clear();
    button.activate();
    QTRY_COMPARE(labels, QStringList({"DISCONNECTING", "Verbinden"}));
    // Disconnecting passes through its own step back to the connect label and sends no further MTU
    // request.
    QCOMPARE(box.central.mtuRequests.size(), 1);
}

QTEST_MAIN(BoxDiscoveryTest)
#include "tst_box_discovery.moc"
