/*
 * Runs the box screens of the whole application, namely discovery, the box dashboard and the
 * device screen, against SimulatedBoxCentral instead of a Bluetooth adapter. init clears the
 * default QSettings, asks the harness for the simulated central, launches and waits for the login
 * screen's box card, so each test starts there with a relaunched harness member. The helpers in
 * the anonymous namespace chain clicks and waits and return false at the first step that fails, so
 * a test checks a whole path with one QVERIFY. The tests cover the adapter state, scanning, the
 * connection label, chart legends, each box's own meter list, the frames written to a box and
 * closing the application while commands are pending.
 */
#include "DemoMeters.h"
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "SimulatedBoxCentral.h"
#include "app/ZelvoraApplication.h"
#include "box/BoxConstants.h"
#include "fixtures/DemoAccounts.h"
#include "platform/PluginRegistry.h"

#include <QApplication>
#include <QBluetoothLocalDevice>
#include <QQuickItem>
#include <QSettings>
#include <QTest>

namespace {
// Object name of the scan row of the simulated box, built from its name in the same way as the
// second box's row in secondBoxShowsAndGetsItsOwnMeters.
const QString boxRow = QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);

QString textOf(const GuiHarness& gui, const QString& objectName)
{
    QQuickItem* item = gui.item(objectName);
    // Empty when the item is missing, so the waits that compare this text keep polling instead of
    // failing at once.
    return item ? item->property("text").toString() : QString();
}

// From the discovery to the device screen of the box in that row, connected by its dashboard.
bool openDeviceScreen(GuiHarness& gui, const QString& row)
{
    // Short-circuits at the first failing step. The label "Trennen" is taken as the sign that the
    // dashboard has connected its box, for which it waits up to 10 s.
    if (!gui.click(row) || !gui.waitForItem(QStringLiteral("boxDashboardScreen")) ||
        !QTest::qWaitFor(
            [&] {
                return textOf(gui, QStringLiteral("connectionButtonLabel")) ==
                       QStringLiteral("Trennen");
            },
            10000)) {
        return false;
    }
    return gui.click(QStringLiteral("manageDevicesCard")) &&
           gui.waitForItem(QStringLiteral("bleDeviceScreen"));
}

// Back from the device screen and out of the dashboard, which lets its box go.
bool leaveBox(GuiHarness& gui)
{
    // Each back click waits until its screen is gone, so the second click reaches the dashboard's
    // own back button.
    return gui.click(QStringLiteral("backButton")) &&
           gui.waitForGone(QStringLiteral("bleDeviceScreen")) &&
           gui.click(QStringLiteral("backButton")) &&
           gui.waitForGone(QStringLiteral("boxDashboardScreen"));
}
} // namespace

// The box screens in the whole application, against the simulated box: opened from the login
// screen's box card, as the demo does it.
class BoxScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void discoveryFollowsAdapter();
    void dashboardAndDeviceScreen();
    void secondBoxShowsAndGetsItsOwnMeters();
    void scanTabSaysWhenNotConnected();
    void withoutAdapterShowsBluetoothOff();
    void homeTileOpensBoxTab();
    void applicationEndsMidCommand();

private:
    // Held by value. init launches it again before each test, and realBluetooth chooses which
    // central that launch uses.
    GuiHarness m_gui;
};

void BoxScreensTest::init()
{
    QSettings().clear();
    // False selects the simulated central; withoutAdapterShowsBluetoothOff sets it to true to get
    // the program's own one.
    m_gui.realBluetooth = false;
    QVERIFY(m_gui.launch());
    QVERIFY(m_gui.waitForItem(QStringLiteral("boxCard")));
}

void BoxScreensTest::discoveryFollowsAdapter()
{
    // Turned off before the card opens, so discovery starts on the Bluetooth-off screen.
    m_gui.box().setAdapterState(BleCentral::AdapterState::Off);
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("adapterStateText")));
    QCOMPARE(textOf(m_gui, QStringLiteral("adapterStateText")),
             QStringLiteral("Bluetooth Adapter ist aus."));

    m_gui.box().setAdapterState(BleCentral::AdapterState::On);
    // Switching the adapter on while that screen shows leads to the search screen with no further
    // input.
    QVERIFY(m_gui.waitForItem(QStringLiteral("findDevicesScreen")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("bluetoothOffScreen")));

    // While a scan runs the floating button stops it.
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("stopScanButton")));
    // Waits for the box's row first, so the stop button is tested on a scan that really found
    // something.
    QVERIFY(m_gui.waitForItem(boxRow));
    QVERIFY(m_gui.click(QStringLiteral("stopScanButton")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("searchButton")));
}

void BoxScreensTest::dashboardAndDeviceScreen()
{
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.click(boxRow));
    QVERIFY(m_gui.waitForItem(QStringLiteral("boxDashboardScreen")));
    // Connected by the page itself; the charts follow.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(m_gui, QStringLiteral("connectionButtonLabel")),
                              QStringLiteral("Trennen"), 10000);
    QVERIFY(m_gui.waitForItem(QStringLiteral("typeChartLegend")));

    QVERIFY(m_gui.click(QStringLiteral("tab_Scan")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("searchProgressLoader")));
    QCOMPARE(textOf(m_gui, QStringLiteral("searchStateText")),
             QStringLiteral("Suche nach Geräten."));
    // The demo meters in reach: types without a long name by their code, and one whose
    // manufacturer the box could not tell.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_gui.column(QStringLiteral("typeChartLegend"), "label").contains("04 (3)"), 10000);
    QTRY_VERIFY(
        m_gui.column(QStringLiteral("herstellerChartLegend"), "label").contains("unbekannt (1)"));
    QVERIFY(m_gui.click(QStringLiteral("tab_Geräte")));
    QVERIFY(m_gui.click(QStringLiteral("manageDevicesCard")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("bleDeviceScreen")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("hintField"), 15000));
    QVERIFY(m_gui.click(QStringLiteral("tab_Geräte-Liste")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("wertText")));
    // One installed demo meter reports the radio's "not available" (127).
    const QStringList signal = m_gui.column(QStringLiteral("fullList"), "signal");
    QVERIFY(signal.contains("Signalpegel: ---"));
    // No label shows the raw 127 in any form.
    QVERIFY(!signal.join(' ').contains("127"));

    // Back on the dashboard, then out of it: the box is let go.
    QVERIFY(m_gui.click(QStringLiteral("backButton")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("bleDeviceScreen")));
    QVERIFY(m_gui.click(QStringLiteral("backButton")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("boxDashboardScreen")));
    // The disconnect comes after the dashboard has gone, hence the retrying comparison.
    QTRY_COMPARE(m_gui.box().deviceState(QString::fromLatin1(SimulatedBoxCentral::boxId)),
                 BleCentral::DeviceState::Disconnected);
}

void BoxScreensTest::secondBoxShowsAndGetsItsOwnMeters()
{
    const QString secondId = QStringLiteral("5A:E1:0B:20:52:D7");
    const QString secondName = QStringLiteral("Zelvora.Box 2052");
    const QStringList secondNumbers{"55555555", "66666666"};
    SimulatedBoxCentral& central = m_gui.box();
    central.addBox(secondId, secondName, -70);
    QList<BoxMeter> secondMeters;
    for (const QString& nr : secondNumbers) {
        // Every meter of the second box is a Techem meter of type "02".
        secondMeters.append({nr, QStringLiteral("Techem"), QStringLiteral("02"), 70, {}, {}, {}});
    }
    // The second list names the meters already installed, so 55555555 starts installed and
    // 66666666 does not.
    central.box(secondId).setMeters(secondMeters, {"55555555"});
    // A meter installed on the first box; at 321 it must not appear on the second box's screen.
    const QString firstInstalled = central.box().installedNumbers().first();

    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(openDeviceScreen(m_gui, boxRow));
    QVERIFY(m_gui.waitForItem(QStringLiteral("montageRow_") + firstInstalled, 15000));
    QVERIFY(leaveBox(m_gui));
    // The first box is let go before the second is opened.
    QTRY_COMPARE(central.deviceState(QString::fromLatin1(SimulatedBoxCentral::boxId)),
                 BleCentral::DeviceState::Disconnected);

    QVERIFY(openDeviceScreen(m_gui, QStringLiteral("scanRow_") + secondName));
    QVERIFY(m_gui.waitForItem(QStringLiteral("montageRow_66666666"), 15000));
    // The meter already installed is listed as well.
    QVERIFY(m_gui.item(QStringLiteral("montageRow_55555555")));
    QVERIFY(!m_gui.item(QStringLiteral("montageRow_") + firstInstalled));
    // A tap installs the meter on the second box, and no frame it received names a meter of
    // the first.
    QVERIFY(m_gui.click(QStringLiteral("montageRow_66666666")));
    QTRY_VERIFY(central.link(secondId).commands().contains(BoxCommand::zaehlerlistSetzen));
    // Two installed numbers: 55555555 from the start and 66666666 from the tap.
    QTRY_COMPARE(central.box(secondId).installedNumbers().size(), 2);
    QStringList installed = central.box(secondId).installedNumbers();
    // Sorted so the check does not depend on the order the box keeps; secondNumbers is already in
    // ascending order.
    installed.sort();
    QCOMPARE(installed, secondNumbers);
    // The writes are joined and split on '#' as frame separators. Each frame is base64-decoded and
    // searched for the Latin-1 number of every demo meter in reach.
    const QByteArray written = central.link(secondId).writes().join();
    for (const QByteArray& frame : written.split('#')) {
        const QByteArray request = QByteArray::fromBase64(frame);
        for (const BoxMeter& meter : DemoMeters::inReach()) {
            QVERIFY2(!request.contains(meter.nr.toLatin1()), request.constData());
        }
    }
    QVERIFY(leaveBox(m_gui));
}

void BoxScreensTest::scanTabSaysWhenNotConnected()
{
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.click(boxRow));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(m_gui, QStringLiteral("connectionButtonLabel")),
                              QStringLiteral("Trennen"), 10000);
    QVERIFY(m_gui.click(QStringLiteral("tab_Scan")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("searchProgressLoader")));
    QVERIFY(m_gui.click(QStringLiteral("connectionButton")));
    QTRY_COMPARE(textOf(m_gui, QStringLiteral("searchStateText")),
                 QStringLiteral("Nicht mit der Box verbunden."));
    QVERIFY(!m_gui.item(QStringLiteral("searchProgressLoader")));
}

void BoxScreensTest::withoutAdapterShowsBluetoothOff()
{
    // The expected text is the one for a machine with no adapter, so the test cannot run where one
    // exists.
    if (QBluetoothLocalDevice().isValid()) {
        QSKIP("this machine has a Bluetooth adapter");
    }
    // The central the program registers when nobody asks for the simulated box.
    m_gui.realBluetooth = true;
    // A second launch after the one in init, this time with the program's own central.
    QVERIFY(m_gui.launch());
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("bluetoothOffScreen")));
    QTRY_COMPARE(textOf(m_gui, QStringLiteral("adapterStateText")),
                 QStringLiteral("Kein Bluetooth Adapter gefunden."));
    QVERIFY(!m_gui.item(QStringLiteral("findDevicesScreen")));
    // The registered BleCentral is the Qt one, not the simulation.
    QCOMPARE(m_gui.app().plugins().get<BleCentral>()->metaObject()->className(), "QtBleCentral");
}

void BoxScreensTest::homeTileOpensBoxTab()
{
    QVERIFY(m_gui.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui.waitForItem(QStringLiteral("homeScreen")));
    // Built only once shown.
    QVERIFY(!m_gui.item(QStringLiteral("findDevicesScreen")));
    // The home tile builds and shows the box discovery tab.
    QVERIFY(m_gui.click(QStringLiteral("tile_Zelvora.Box")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("findDevicesScreen")));
    m_gui.close();
    QSettings().clear();
}

void BoxScreensTest::applicationEndsMidCommand()
{
    using namespace std::chrono_literals;
    // Delays the simulated box's answers, so that commands are still pending when the application
    // closes.
    m_gui.box().setLatency(100ms, 20ms);
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.click(boxRow));
    // The dashboard has started talking to the box.
    QVERIFY(QTest::qWaitFor([&] { return m_gui.box().radioOperations() > 0; }, 10000));
    // The screens, the protocol and the link holders go while the chart commands wait.
    m_gui.close();
    // Leaves time for late answers to arrive after close; the test has no further check and passes
    // as long as nothing fails meanwhile.
    QTest::qWait(500);
}

ZELVORA_GUI_TEST_MAIN(BoxScreensTest)
#include "tst_box_screens.moc"
