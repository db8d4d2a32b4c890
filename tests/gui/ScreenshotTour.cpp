// Walks the application on the demo data and saves a picture of each screen, in the light
// and the dark theme: scripts/screenshots.sh runs it under Xvfb.
#include "GuiHarness.h"
#include "SimulatedBoxCentral.h"
#include "app/HolderRegistry.h"
#include "app/ZelvoraApplication.h"
#include "fakes/FakeFilePicker.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/SharedPref.h"
#include "utilities/Platform.h"
#include "utilities/ThemeBloc.h"
#include "views/consumption/bloc/ConsumptionPortal.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
QDir outputDir;

void selectTheme(GuiHarness& gui, bool light)
{
    SharedPref::saveTheme(light ? AppTheme::lightTheme : AppTheme::darkTheme);
    gui.app().holders().get<ThemeBloc>()->selectLight(light);
}

bool shoot(GuiHarness& gui, const QString& name)
{
    QTest::qWait(700); // animations settle
    const QString path = outputDir.filePath(name + QStringLiteral(".png"));
    if (!gui.window()->grabWindow().save(path)) {
        qCritical().noquote() << "Could not write" << path;
        return false;
    }
    qInfo().noquote() << "Wrote" << path;
    return true;
}

bool loginScreens(bool light)
{
    GuiHarness gui;
    if (!gui.launch() || !gui.waitForItem(QStringLiteral("usernameField"))) {
        return false;
    }
    selectTheme(gui, light);
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    if (!shoot(gui, QStringLiteral("login-") + theme)) {
        return false;
    }
    gui.type(QStringLiteral("usernameField"), QStringLiteral("abc"));
    return shoot(gui, QStringLiteral("login-error-") + theme);
}

// A fresh start logged in as the given user, on the home screen in the given theme.
bool logInHome(GuiHarness& gui, const DemoAccounts::Account& account, bool light)
{
    // A stored session would skip the login screen.
    QSettings().clear();
    if (!gui.launch() || !gui.logIn(account.login, account.password) ||
        !gui.waitForItem(QStringLiteral("homeScreen"))) {
        return false;
    }
    selectTheme(gui, light);
    return true;
}

// The session goes with the harness, so that the next start shows the login screen again.
bool leaveLoggedOut(GuiHarness& gui, bool ok)
{
    gui.close();
    QSettings().clear();
    return ok;
}

bool homeScreens(const DemoAccounts::Account& account, const QString& who, bool light)
{
    GuiHarness gui;
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    return leaveLoggedOut(
        gui, logInHome(gui, account, light) &&
                 shoot(gui, QStringLiteral("home-") + who + QStringLiteral("-") + theme));
}

bool settingsScreen(bool light)
{
    GuiHarness gui;
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    return leaveLoggedOut(gui, logInHome(gui, DemoAccounts::reader, light) &&
                                   gui.click(QStringLiteral("settingsCard")) &&
                                   gui.waitForItem(QStringLiteral("settingScreen")) &&
                                   shoot(gui, QStringLiteral("settings-") + theme));
}

// The reader's way down to the meters: property, flat and meter lists.
bool listScreens(bool light)
{
    GuiHarness gui;
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    const QString flat = QStringLiteral("wohnungRow_") + QLatin1String(DemoAccounts::flatOf1001);
    const QString meter = QStringLiteral("zaehlerCard_") + QLatin1String(DemoAccounts::meterOf1001);
    return leaveLoggedOut(
        gui, logInHome(gui, DemoAccounts::reader, light) &&
                 gui.click(QStringLiteral("barItem_Ablesen")) &&
                 gui.waitForItem(QStringLiteral("lsRow_1001")) &&
                 shoot(gui, QStringLiteral("properties-") + theme) &&
                 gui.click(QStringLiteral("lsRow_1001")) && gui.waitForItem(flat) &&
                 shoot(gui, QStringLiteral("flats-") + theme) && gui.click(flat) &&
                 gui.waitForItem(meter) && shoot(gui, QStringLiteral("meters-") + theme));
}

// The reader on the demo meter's reading screen, its readings loaded.
bool openReadingScreen(GuiHarness& gui, bool light)
{
    return logInHome(gui, DemoAccounts::reader, light) &&
           gui.click(QStringLiteral("barItem_Ablesen")) &&
           gui.click(QStringLiteral("lsRow_1001")) &&
           gui.click(QStringLiteral("wohnungRow_") + QLatin1String(DemoAccounts::flatOf1001)) &&
           gui.click(QStringLiteral("zaehlerCard_") + QLatin1String(DemoAccounts::meterOf1001)) &&
           gui.waitForItem(QStringLiteral("readingList"));
}

bool readingScreen(bool light)
{
    GuiHarness gui;
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    return leaveLoggedOut(gui,
                          openReadingScreen(gui, light) &&
                              gui.type(QStringLiteral("valueField"), QStringLiteral("123,45")) &&
                              shoot(gui, QStringLiteral("reading-") + theme));
}

// A saved reading offers the take-over; its notice comes first.
bool takeOverDialog()
{
    GuiHarness gui;
    return leaveLoggedOut(gui, openReadingScreen(gui, true) &&
                                   gui.type(QStringLiteral("valueField"), QStringLiteral("42")) &&
                                   gui.click(QStringLiteral("saveButton")) &&
                                   gui.click(QStringLiteral("uebernahmeButton")) &&
                                   gui.waitForItem(QStringLiteral("uebernahmeNotice")) &&
                                   shoot(gui, QStringLiteral("reading-takeover-light")));
}

// Both upload pages: a chosen CSV file with the property list, then the property's data point.
bool uploadScreens(bool light)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zaehlerstaende.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("Zaehler;Wert\n") < 0) {
        return false;
    }
    file.close();
    GuiHarness gui;
    // The picker exists once the application is launched.
    const auto pickCsv = [&] {
        gui.filePicker().next =
            FilePick{FilePick::Picked, {{QStringLiteral("Zaehlerstaende.csv"), path}}, {}};
        return true;
    };
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    const QString hochladen =
        QStringLiteral("hochladenButton_") + QLatin1String(DemoAccounts::propertyWithDataPoint);
    return leaveLoggedOut(
        gui, logInHome(gui, DemoAccounts::reader, light) && pickCsv() &&
                 gui.click(QStringLiteral("barItem_Hochladen")) &&
                 gui.click(QStringLiteral("chooseFileButton")) && gui.waitForItem(hochladen) &&
                 shoot(gui, QStringLiteral("upload-1-") + theme) && gui.click(hochladen) &&
                 gui.waitForItem(QStringLiteral("uploadNowButton")) &&
                 shoot(gui, QStringLiteral("upload-2-") + theme));
}

// The box screens on the simulated box, from the login screen's box card: the discovery after
// a scan, the dashboard's two tabs and the device screen.
bool boxScreens(bool light)
{
    GuiHarness gui;
    QSettings().clear();
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    const QString boxRow = QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);
    if (!gui.launch() || !gui.waitForItem(QStringLiteral("boxCard"))) {
        return false;
    }
    selectTheme(gui, light);
    return gui.click(QStringLiteral("boxCard")) && gui.click(QStringLiteral("searchButton")) &&
           gui.waitForItem(boxRow) && gui.click(QStringLiteral("stopScanButton")) &&
           shoot(gui, QStringLiteral("box-discovery-") + theme) && gui.click(boxRow) &&
           gui.waitForItem(QStringLiteral("typeChartLegend"), 15000) &&
           shoot(gui, QStringLiteral("box-dashboard-geraete-") + theme) &&
           gui.click(QStringLiteral("tab_Scan")) &&
           gui.waitForItem(QStringLiteral("searchProgressLoader")) &&
           QTest::qWaitFor([&] { return gui.item(QStringLiteral("typeChartLegend")); }, 15000) &&
           shoot(gui, QStringLiteral("box-dashboard-scan-") + theme) &&
           gui.click(QStringLiteral("tab_Geräte")) &&
           gui.click(QStringLiteral("manageDevicesCard")) &&
           gui.waitForItem(QStringLiteral("hintField"), 15000) &&
           shoot(gui, QStringLiteral("box-device-") + theme);
}
// The camera page of a meter scan, started from the device screen; without a camera the
// picture stays black behind the scan frame.
bool cameraScannerPage()
{
    GuiHarness gui;
    gui.cameraScanner = true;
    QSettings().clear();
    const QString boxRow = QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);
    return gui.launch() && gui.click(QStringLiteral("boxCard")) &&
           gui.click(QStringLiteral("searchButton")) && gui.click(boxRow) &&
           gui.waitForItem(QStringLiteral("typeChartLegend"), 15000) &&
           gui.click(QStringLiteral("manageDevicesCard")) &&
           gui.click(QStringLiteral("meterScanButton")) &&
           gui.waitForItem(QStringLiteral("cameraScannerPage")) &&
           shoot(gui, QStringLiteral("box-camera-scanner"));
}

// The tenant's Verbrauch tab, a phone's, with the service's stand-in portal page loaded.
bool consumptionView(bool light)
{
    GuiHarness gui;
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    return leaveLoggedOut(gui, logInHome(gui, DemoAccounts::tenant, light) &&
                                   gui.click(QStringLiteral("barItem_Verbrauch")) &&
                                   gui.waitForItem(QStringLiteral("portalWebView")) &&
                                   gui.waitForGone(QStringLiteral("portalLoadingCircle"), 30000) &&
                                   shoot(gui, QStringLiteral("consumption-") + theme));
}
} // namespace

int main(int argc, char* argv[])
{
    ConsumptionPortal::prepareWebView();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("ZelvoraScreenshots"));
    const QStringList arguments = app.arguments();
    outputDir = QDir(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("screenshots"));
    outputDir.mkpath(QStringLiteral("."));
    QSettings().clear();

    bool ok = true;
    // Run with ZELVORA_PLATFORM=android (scripts/screenshots.sh does), the tour shows what only
    // phones have.
    if (Platform::flags().isMobile) {
        for (const bool light : {true, false}) {
            ok = consumptionView(light) && ok;
        }
        return ok ? 0 : 1;
    }
    for (const bool light : {true, false}) {
        ok = loginScreens(light) && ok;
        ok = homeScreens(DemoAccounts::reader, QStringLiteral("reader"), light) && ok;
        ok = homeScreens(DemoAccounts::tenant, QStringLiteral("tenant"), light) && ok;
        ok = settingsScreen(light) && ok;
        ok = listScreens(light) && ok;
        ok = readingScreen(light) && ok;
        ok = uploadScreens(light) && ok;
        ok = boxScreens(light) && ok;
    }
    ok = takeOverDialog() && ok;
    ok = cameraScannerPage() && ok;
    return ok ? 0 : 1;
}
