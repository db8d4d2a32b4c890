/*
 * Drives BoxDashboardState against the simulated box through BoxScreenFixture and checks which
 * command ids it sends, when, and what it shows. openConnected brings a dashboard to the point
 * every test starts from: connected, past the pauses before first load and before the MTU, with
 * the three first-load chart commands received and the command mark cleared. The tests cover the
 * MTU request per platform, tabs loading their charts, the scan tab's countdown poll, chart titles
 * and labels, and the radio being released on backgrounding, on closing and on closing
 * mid-command.
 */
#include "BoxScreenFixture.h"
#include "box/BoxConstants.h"
#include "views/box/bloc/BoxDashboardState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using DeviceState = BleCentral::DeviceState;

// The dashboard against the simulated box: what it asks the box for, when, and what it shows.
class BoxDashboardTest : public QObject
{
    Q_OBJECT
private slots:
    void firstConnectionLoadsCharts_data();
    void firstConnectionLoadsCharts();
    void tabsLoadTheirChartsOnce();
    void countdownPolls_data();
    void countdownPolls();
    void countdownAnimatesTheRing();
    void countWithoutValueLeavesCount();
    void refreshNeedsConnection();
    void typeChartTitleSumsCounts();
    void lifecycleAndClosingLetTheRadioGo();
    void closedMidCommandFreesTheLink();

private:
    // A dashboard opened from the scan table, connected, with its first charts loaded.
    std::unique_ptr<BoxDashboardState> openConnected(BoxScreenFixture& box, bool isIOS = false);
};

// Returns null rather than failing, so the calling test can QVERIFY it. Both pauses are advanced
// on the fake clock, in order, before the three first-load commands are awaited.
std::unique_ptr<BoxDashboardState> BoxDashboardTest::openConnected(BoxScreenFixture& box,
                                                                   bool isIOS)
{
    auto dashboard = std::make_unique<BoxDashboardState>(
        box.services(isIOS), BoxScreenFixture::boxId(), SimulatedBoxCentral::boxName);
    dashboard->open(true);
    if (!QTest::qWaitFor([&] { return dashboard->connected(); }, 5000)) {
        return nullptr;
    }
    box.advance(BoxDashboardState::pauseBeforeFirstLoad);
    box.advance(BoxDashboardState::pauseBeforeMtu);
    if (!box.waitForCommands({BoxCommand::scanlistAnzahl, BoxCommand::scanStatusZaehler,
                              BoxCommand::scanStatusHersteller})) {
        return nullptr;
    }
    // Clearing here makes each test's waitForCommands count only its own commands.
    box.clearCommands();
    return dashboard;
}

void BoxDashboardTest::firstConnectionLoadsCharts_data()
{
    QTest::addColumn<bool>("isIOS");
    QTest::addColumn<QList<int>>("mtuRequests");
    // Each entry: the number of commands the box had before the MTU request.
    QTest::newRow("elsewhere: the MTU before the charts") << false << QList<int>{0};
    QTest::newRow("iOS: no MTU") << true << QList<int>{};
}

void BoxDashboardTest::firstConnectionLoadsCharts()
{
    QFETCH(bool, isIOS);
    QFETCH(QList<int>, mtuRequests);
    BoxScreenFixture box;
    const auto dashboard = openConnected(box, isIOS);
    QVERIFY(dashboard);
    QCOMPARE(box.central.mtuRequests, mtuRequests);
    QCOMPARE(box.mtu.mtuRequested(), !isIOS);
    QVERIFY(box.connected.isConnected());
    QVERIFY(box.protocol.state().bleConnected);
    QVERIFY(dashboard->typeChartReady());
    QVERIFY(dashboard->herstellerChartReady());
    QVERIFY(!box.requestRunning.requestRunning());

    // Connected once more without a disconnect in between: nothing is asked for.
    emit box.central.deviceStateChanged(BoxScreenFixture::boxId(), DeviceState::Connected);
    // Advancing the clock lets any reaction to the repeated event come due before staysQuiet
    // checks.
    box.advance(1s);
    QVERIFY(box.staysQuiet());
    QCOMPARE(box.central.mtuRequests, mtuRequests);
}

void BoxDashboardTest::tabsLoadTheirChartsOnce()
{
    BoxScreenFixture box;
    const auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    const QString knownTitle = dashboard->typeChartTitle();

    // Tab 1 starts the countdown and marks scanning, and loads its charts with the status commands
    // instead of the scan-status ones.
    dashboard->selectTab(1);
    QVERIFY(dashboard->countdownTicking());
    QVERIFY(box.scanning.isZaehlerScanning());
    QVERIFY(box.waitForCommands(
        {BoxCommand::scanlistAnzahl, BoxCommand::statusZaehler, BoxCommand::statusHersteller}));
    const QString scanTitle = dashboard->typeChartTitle();
    QVERIFY(scanTitle != knownTitle);

    box.clearCommands();
    // The first return to tab 0 loads its charts once more with the scan-status commands; after
    // that both tabs have their charts.
    dashboard->selectTab(0);
    QVERIFY(!dashboard->countdownTicking());
    QVERIFY(!box.scanning.isZaehlerScanning());
    QVERIFY(box.waitForCommands({BoxCommand::scanlistAnzahl, BoxCommand::scanStatusZaehler,
                                 BoxCommand::scanStatusHersteller}));
    QCOMPARE(dashboard->typeChartTitle(), knownTitle);

    // From now on the tabs swap their charts without asking the box.
    box.clearCommands();
    dashboard->selectTab(1);
    QCOMPARE(dashboard->typeChartTitle(), scanTitle);
    dashboard->selectTab(0);
    QCOMPARE(dashboard->typeChartTitle(), knownTitle);
    QVERIFY(box.staysQuiet());
}

void BoxDashboardTest::countdownPolls_data()
{
    QTest::addColumn<bool>("requestRunning");
    QTest::addColumn<bool>("scanTabActive");
    QTest::addColumn<QList<int>>("commands");
    const QList<int> poll{BoxCommand::scanlistAnzahl};
    // Each row sets the two holders the countdown reads at its tick; only with no request running
    // and scanning on does the tick send a count poll.
    QTest::newRow("idle: polls") << false << true << poll;
    QTest::newRow("a command running: resets only") << true << true << QList<int>{};
    QTest::newRow("device screen on top: resets only") << false << false << QList<int>{};
}

void BoxDashboardTest::countdownPolls()
{
    QFETCH(bool, requestRunning);
    QFETCH(bool, scanTabActive);
    QFETCH(QList<int>, commands);
    BoxScreenFixture box;
    const auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    dashboard->progressLoaderCreated();
    dashboard->selectTab(1);
    QVERIFY(box.waitForCommands(
        {BoxCommand::scanlistAnzahl, BoxCommand::statusZaehler, BoxCommand::statusHersteller}));
    box.clearCommands();
    box.requestRunning.updateRequestRunning(requestRunning);
    box.scanning.updateScanning(scanTabActive);

    // The tick that comes due resets the countdown to its full seconds whether or not it polls.
    box.advance(ScanCountdown::tick);
    QCOMPARE(dashboard->secondsLeft(), ScanCountdown::fullSeconds);
    QVERIFY(box.waitForCommands(commands));
    if (commands.isEmpty()) {
        QVERIFY(box.staysQuiet());
        return;
    }
    // Twenty ticks move the ring; the one after them polls again: every 21 s.
    box.clearCommands();
    for (int second = 0; second < ScanCountdown::fullSeconds; ++second) {
        box.advance(ScanCountdown::tick);
    }
    QCOMPARE(dashboard->secondsLeft(), 0);
    QVERIFY(box.staysQuiet());
    box.advance(ScanCountdown::tick);
    QVERIFY(box.waitForCommands(commands));
}

void BoxDashboardTest::countdownAnimatesTheRing()
{
    BoxScreenFixture box;
    const auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    dashboard->progressLoaderCreated();
    dashboard->selectTab(1);
    QSignalSpy animated(dashboard.get(), &BoxDashboardState::progressAnimated);
    box.advance(ScanCountdown::tick); // the poll tick starts at 20
    box.advance(ScanCountdown::tick);
    box.advance(ScanCountdown::tick);
    // Three ticks give two animations because the first tick is the poll, which resets the ring to
    // 20. Each later tick lowers the fraction by 1/20, from 1.0 to 0.95 and then to 0.9, leaving
    // 18 seconds.
    QCOMPARE(animated.count(), 2);
    QCOMPARE(animated.at(0), QVariantList({1.0, 0.95}));
    QCOMPARE(animated.at(1), QVariantList({0.95, 0.9}));
    QCOMPARE(dashboard->secondsLeft(), 18);
}

void BoxDashboardTest::countWithoutValueLeavesCount()
{
    BoxScreenFixture box;
    // Set before opening so the first load shows this count.
    box.central.box().setScanCount(17);
    const auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    QCOMPARE(dashboard->countText(), QStringLiteral("17"));

    dashboard->selectTab(1);
    QVERIFY(box.waitForCommands(
        {BoxCommand::scanlistAnzahl, BoxCommand::statusZaehler, BoxCommand::statusHersteller}));
    box.clearCommands();
    // A box that shows only the end mark gives the count command no value.
    box.central.setFault(BoxFault::EndlessEndMark);
    box.advance(ScanCountdown::tick);
    QVERIFY(box.waitForCommands({BoxCommand::scanlistAnzahl}));
    QTRY_VERIFY(!box.requestRunning.requestRunning());
    // The count command that gave no value keeps the earlier 17 instead of clearing it.
    QCOMPARE(dashboard->countText(), QStringLiteral("17"));
    box.central.setFault(BoxFault::None);
}

void BoxDashboardTest::refreshNeedsConnection()
{
    BoxScreenFixture box;
    BoxDashboardState dashboard(box.services(), BoxScreenFixture::boxId(),
                                SimulatedBoxCentral::boxName);
    // Opened with false, so no connection is made and the box receives nothing.
    dashboard.open(false);
    dashboard.refresh();
    QVERIFY(!dashboard.manageDevices());
    QCOMPARE(box.messageTexts(), QStringList({"Nicht mit der Box verbunden.",
                                              "Verbinden Sie sich zunächst mit der Box."}));
    QVERIFY(box.staysQuiet());
    QVERIFY(box.commands().isEmpty());
}

void BoxDashboardTest::typeChartTitleSumsCounts()
{
    BoxScreenFixture box;
    QList<BoxMeter> meters;
    QStringList installed;
    // Three types with 3, 1 and 5 meters give 9 meters, all installed. The type chart's title sums
    // them to 9, there is one row per type, and row 0 labels type 01 with its count of 3.
    const QList<QPair<QString, int>> types{{"01", 3}, {"02", 1}, {"10", 5}};
    for (const auto& [typ, count] : types) {
        for (int i = 0; i < count; ++i) {
            // Numbered from meters.size(), so the nine numbers run from 40000000 to 40000008
            // without repeats.
            const QString nr = QString::number(40000000 + meters.size());
            meters.append({nr, QStringLiteral("Qundis"), typ, -60, {}, 1.5, {}});
            installed.append(nr);
        }
    }
    box.central.box().setMeters(meters, installed);
    const auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    QCOMPARE(dashboard->typeChartTitle(), QStringLiteral("Geräte: 9"));
    QCOMPARE(dashboard->typeChart()->rowCount(), 3);
    QCOMPARE(dashboard->typeChart()->labelAt(0), QStringLiteral("WWZ (3)"));
    QCOMPARE(dashboard->typeChart()->colorAt(0), QColor::fromRgba(0xFFEF9A9Au));
    QCOMPARE(dashboard->herstellerChart()->labelAt(0), QStringLiteral("Qundis (9)"));
}

void BoxDashboardTest::lifecycleAndClosingLetTheRadioGo()
{
    BoxScreenFixture box;
    auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    const QString id = BoxScreenFixture::boxId();

    dashboard->applicationStateChanged(Qt::ApplicationInactive);
    // Inactive alone must not disconnect: the wait is expected to time out with the dashboard
    // still connected.
    QVERIFY(!QTest::qWaitFor([&] { return !dashboard->connected(); }, 100));
    dashboard->applicationStateChanged(Qt::ApplicationHidden);
    // Hidden does disconnect, and the connected and MTU holders are cleared with it.
    QTRY_COMPARE(box.central.deviceState(id), DeviceState::Disconnected);
    QVERIFY(!box.connected.isConnected());
    QVERIFY(!box.mtu.mtuRequested());
    dashboard->applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE(box.central.deviceState(id), DeviceState::Connected);
    // The charts were loaded on the first connection only; the MTU is asked for again.
    box.advance(1s);
    // Two MTU requests: one from openConnected and one after the reconnect.
    QTRY_COMPARE(box.central.mtuRequests.size(), 2);
    QVERIFY(box.staysQuiet());

    // The box goes after its dashboard: its session still notes that.
    dashboard.reset();
    QTRY_COMPARE(box.central.deviceState(id), DeviceState::Disconnected);
    QVERIFY(!box.connected.isConnected());
    QVERIFY(!box.mtu.mtuRequested());
}

void BoxDashboardTest::closedMidCommandFreesTheLink()
{
    BoxScreenFixture box;
    auto dashboard = openConnected(box);
    QVERIFY(dashboard);
    // With latency set, the refresh is still in flight when the dashboard is destroyed.
    box.central.setLatency(20ms, 0ms);
    dashboard->refresh();
    QTRY_VERIFY(box.requestRunning.requestRunning());
    dashboard.reset();
    // The command ends on its own and nobody is left waiting for it.
    QTRY_VERIFY(!box.requestRunning.requestRunning());
    QTRY_COMPARE(box.central.radioOperations(), 0);

    // Another screen's command gets the characteristic at once.
    QVERIFY(QCoro::waitFor(box.central.connectDevice(BoxScreenFixture::boxId())).ok());
    // After reconnecting and discovering services anew, a write-read on the same protocol must get
    // an answer, which shows the closed dashboard's command no longer holds the link.
    const auto services = QCoro::waitFor(box.central.discoverServices(BoxScreenFixture::boxId()));
    QVERIFY(services.ok());
    const auto answer =
        QCoro::waitFor(box.protocol.bleWriteReadLogic(BoxCommand::scanlist, {}, *services.value));
    QVERIFY(answer.has_value());
}

QTEST_MAIN(BoxDashboardTest)
#include "tst_box_dashboard.moc"
