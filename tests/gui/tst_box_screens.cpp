#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "SimulatedBoxCentral.h"
#include "fixtures/DemoAccounts.h"

#include <QApplication>
#include <QQuickItem>
#include <QSettings>
#include <QTest>

namespace {
const QString boxRow = QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);

QString textOf(const GuiHarness& gui, const QString& objectName)
{
    QQuickItem* item = gui.item(objectName);
    return item ? item->property("text").toString() : QString();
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
    void homeTileOpensBoxTab();
    void applicationEndsMidCommand();

private:
    GuiHarness m_gui;
};

void BoxScreensTest::init()
{
    QSettings().clear();
    QVERIFY(m_gui.launch());
    QVERIFY(m_gui.waitForItem(QStringLiteral("boxCard")));
}

void BoxScreensTest::discoveryFollowsAdapter()
{
    m_gui.box().setAdapterState(BleCentral::AdapterState::Off);
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("adapterStateText")));
    QCOMPARE(textOf(m_gui, QStringLiteral("adapterStateText")),
             QStringLiteral("Bluetooth Adapter ist aus."));

    m_gui.box().setAdapterState(BleCentral::AdapterState::On);
    QVERIFY(m_gui.waitForItem(QStringLiteral("findDevicesScreen")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("bluetoothOffScreen")));

    // While a scan runs the floating button stops it.
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("stopScanButton")));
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
    QVERIFY(m_gui.click(QStringLiteral("tab_Geräte")));
    QVERIFY(m_gui.click(QStringLiteral("manageDevicesCard")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("bleDeviceScreen")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("hintField"), 15000));
    QVERIFY(m_gui.click(QStringLiteral("tab_Geräte-Liste")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("wertText")));

    // Back on the dashboard, then out of it: the box is let go.
    QVERIFY(m_gui.click(QStringLiteral("backButton")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("bleDeviceScreen")));
    QVERIFY(m_gui.click(QStringLiteral("backButton")));
    QVERIFY(m_gui.waitForGone(QStringLiteral("boxDashboardScreen")));
    QTRY_COMPARE(m_gui.box().deviceState(QString::fromLatin1(SimulatedBoxCentral::boxId)),
                 BleCentral::DeviceState::Disconnected);
}

void BoxScreensTest::homeTileOpensBoxTab()
{
    QVERIFY(m_gui.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui.waitForItem(QStringLiteral("homeScreen")));
    // Built only once shown.
    QVERIFY(!m_gui.item(QStringLiteral("findDevicesScreen")));
    QVERIFY(m_gui.click(QStringLiteral("tile_Zelvora.Box")));
    QVERIFY(m_gui.waitForItem(QStringLiteral("findDevicesScreen")));
    m_gui.close();
    QSettings().clear();
}

void BoxScreensTest::applicationEndsMidCommand()
{
    using namespace std::chrono_literals;
    m_gui.box().setLatency(100ms, 20ms);
    QVERIFY(m_gui.click(QStringLiteral("boxCard")));
    QVERIFY(m_gui.click(QStringLiteral("searchButton")));
    QVERIFY(m_gui.click(boxRow));
    QVERIFY(QTest::qWaitFor([&] { return m_gui.box().radioOperations() > 0; }, 10000));
    // The screens, the protocol and the link holders go while the chart commands wait.
    m_gui.close();
    QTest::qWait(500);
}

ZELVORA_GUI_TEST_MAIN(BoxScreensTest)
#include "tst_box_screens.moc"
