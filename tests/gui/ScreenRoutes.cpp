/*
 * Builds the screen routes as chains of harness steps joined with &&, so a route stops at the
 * first click or wait that fails and returns false. Most steps name controls by objectName, often
 * a prefix plus a demo-data key, and wait for an item of the next screen so the following step
 * finds it. Only openLogin and logInHome start the application; every other route acts on the
 * screen the one before left. everyScreen packs the routes into roads whose stops run in order on
 * one harness.
 */
#include "ScreenRoutes.h"

#include "GuiHarness.h"
#include "SimulatedBoxCentral.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "core/service/FakeConnectivity.h"
#include "fakes/FakeFilePicker.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/TapCubit.h"

#include <QDate>
#include <QSettings>
#include <QTest>

#include <algorithm>

namespace ScreenRoutes {
namespace {
// The discovery row of the simulated box, named after the name its central advertises. It is used
// both to wait for the scan result and to open the dashboard.
QString boxRow()
{
    return QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);
}
} // namespace

bool openLogin(GuiHarness& gui)
{
    // A stored session would skip the login screen.
    QSettings().clear();
    // launch() returning true is not enough: the login field must show before a caller types into
    // it.
    return gui.launch() && gui.waitForItem(QStringLiteral("usernameField"));
}

bool logInHome(GuiHarness& gui, const DemoAccounts::Account& account)
{
    // The home screen's item is what shows the login went through; a refused login fails the wait,
    // not logIn.
    return openLogin(gui) && gui.logIn(account.login, account.password) &&
           gui.waitForItem(QStringLiteral("homeScreen"));
}

bool openSettings(GuiHarness& gui)
{
    return gui.click(QStringLiteral("settingsCard")) &&
           gui.waitForItem(QStringLiteral("settingScreen"));
}

bool openProperties(GuiHarness& gui)
{
    // The row of the property with its own meters shows that the list's rows are there for
    // openFlats to click.
    return gui.click(QStringLiteral("barItem_Ablesen")) &&
           gui.waitForItem(QStringLiteral("lsRow_") +
                           QLatin1String(DemoAccounts::propertyWithOwnMeters));
}

bool openUploadChoice(GuiHarness& gui, const QString& csvPath)
{
    // The picker is primed before the click that opens it. The pick is named by the last path
    // segment, e.g. "/tmp/x/Zaehlerstaende.csv" gives "Zaehlerstaende.csv".
    gui.filePicker().next = FilePick{FilePick::Picked, {{csvPath.section('/', -1), csvPath}}, {}};
    // Waiting for the data point's upload button makes sure the property list is filled before
    // openUploadDetail clicks that button.
    return gui.click(QStringLiteral("barItem_Hochladen")) &&
           gui.click(QStringLiteral("chooseFileButton")) &&
           gui.waitForItem(QStringLiteral("hochladenButton_") +
                           QLatin1String(DemoAccounts::propertyWithDataPoint));
}

bool openConsumption(GuiHarness& gui)
{
    return gui.click(QStringLiteral("barItem_Verbrauch")) &&
           gui.waitForItem(QStringLiteral("statisticsScreen"));
}

bool openFlats(GuiHarness& gui)
{
    return gui.click(QStringLiteral("lsRow_") +
                     QLatin1String(DemoAccounts::propertyWithOwnMeters)) &&
           gui.waitForItem(QStringLiteral("wohnungRow_") + QLatin1String(DemoAccounts::flatOf1001));
}

bool openMeters(GuiHarness& gui)
{
    return gui.click(QStringLiteral("wohnungRow_") + QLatin1String(DemoAccounts::flatOf1001)) &&
           gui.waitForItem(QStringLiteral("zaehlerCard_") +
                           QLatin1String(DemoAccounts::meterOf1001));
}

bool openReading(GuiHarness& gui)
{
    return gui.openMeter(QLatin1String(DemoAccounts::meterOf1001));
}

bool openPendingReadings(GuiHarness& gui)
{
    auto& holders = gui.app().holders();
    // Sets the reading date through the tap cubit to dayOffset days from today, as dd.MM.yyyy,
    // then saves and confirms the value. For example, -200 gives a date about half a year back.
    const auto saveOn = [&](int dayOffset, const QString& value) {
        holders.tap().sendData(
            QDate::currentDate().addDays(dayOffset).toString(QStringLiteral("dd.MM.yyyy")));
        return gui.saveValue(value);
    };
    // Waits, with qWaitFor's default timeout, until the saved-posts queue holds exactly count
    // readings.
    const auto queued = [&](int count) {
        return QTest::qWaitFor([&] { return holders.savedPosts().count() == count; });
    };
    // Offline, the save cannot be sent, so the reading must land in the queue.
    gui.connectivity().set(false);
    if (!saveOn(-200, QStringLiteral("32")) || !queued(1)) {
        return false;
    }
    // Back online, the pass that starts by itself meets the service's refusal.
    gui.connectivity().set(true);
    // Any notice starting with the refusal's wording counts, including one given earlier since
    // launch.
    if (!QTest::qWaitFor([&] {
            const auto& messages = gui.messages;
            return std::any_of(messages.begin(), messages.end(), [](const auto& message) {
                return message.second.startsWith(QStringLiteral("Wert für Zähler"));
            });
        })) {
        return false;
    }
    // Offline again, so the reading of today stays queued. A count of 2 then shows that the
    // refused reading also stayed in the queue.
    gui.connectivity().set(false);
    // The start tab's notice is the way into the queue view; pendingCorrect shows it opened.
    return saveOn(0, QStringLiteral("31,5")) && queued(2) &&
           gui.click(QStringLiteral("barItem_Start")) &&
           gui.click(QStringLiteral("savedPostsNotice")) &&
           gui.waitForItem(QStringLiteral("pendingCorrect"));
}

bool openUploadDetail(GuiHarness& gui)
{
    return gui.click(QStringLiteral("hochladenButton_") +
                     QLatin1String(DemoAccounts::propertyWithDataPoint)) &&
           gui.waitForItem(QStringLiteral("uploadNowButton"));
}

bool openBoxDiscovery(GuiHarness& gui)
{
    return gui.click(QStringLiteral("boxCard")) && gui.click(QStringLiteral("searchButton")) &&
           gui.waitForItem(boxRow()) && gui.click(QStringLiteral("stopScanButton"));
}

bool openBoxDashboard(GuiHarness& gui)
{
    return gui.click(boxRow()) && gui.waitForItem(QStringLiteral("typeChartLegend"), 15000);
}

bool openBoxScanTab(GuiHarness& gui)
{
    return gui.click(QStringLiteral("tab_Scan")) &&
           gui.waitForItem(QStringLiteral("searchProgressLoader")) &&
           QTest::qWaitFor([&] { return gui.item(QStringLiteral("typeChartLegend")); }, 15000);
}

bool openBoxDevice(GuiHarness& gui)
{
    return gui.click(QStringLiteral("tab_Geräte")) &&
           gui.click(QStringLiteral("manageDevicesCard")) &&
           gui.waitForItem(QStringLiteral("hintField"), 15000);
}

QList<Road> everyScreen(const QString& csvPath)
{
    // Makes a step for one account. The account is captured by value, so each stop keeps its own
    // copy.
    const auto home = [](const DemoAccounts::Account& account) {
        return [account](GuiHarness& gui) {
            return logInHome(gui, account);
        };
    };
    // csvPath is captured by value, so the stop still holds it after everyScreen returns.
    const auto uploadChoice = [csvPath](GuiHarness& gui) {
        return openUploadChoice(gui, csvPath);
    };
    // Each road begins with a fresh start in its first stop. Roads sharing their first stops
    // repeat them, since every stop opens from the screen before.
    return {
        {"login", {{"login", openLogin}}},
        {"reader",
         {{"home", home(DemoAccounts::reader)},
          {"properties", openProperties},
          {"flats", openFlats},
          {"meters", openMeters},
          {"reading", openReading}}},
        {"settings", {{"home", home(DemoAccounts::reader)}, {"settings", openSettings}}},
        {"tenant", {{"home", home(DemoAccounts::tenant)}}},
        {"upload",
         {{"home", home(DemoAccounts::reader)},
          {"upload choice", uploadChoice},
          {"upload detail", openUploadDetail}}},
        {"box",
         {{"login", openLogin},
          {"box discovery", openBoxDiscovery},
          {"box dashboard", openBoxDashboard},
          {"box scan tab", openBoxScanTab},
          {"box device", openBoxDevice}}},
        // Last: it leaves readings in the queue and the network off.
        {"queue",
         {{"home", home(DemoAccounts::reader)},
          {"properties", openProperties},
          {"flats", openFlats},
          {"meters", openMeters},
          {"reading", openReading},
          {"pending readings", openPendingReadings}}},
    };
}

} // namespace ScreenRoutes
