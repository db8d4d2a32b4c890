// Walks the application on the demo data and saves a picture of each screen, in the light
// and the dark theme, and the login, reading and upload screens once more in a phone's window:
// scripts/screenshots.sh runs it under Xvfb.
#include "GuiHarness.h"
#include "ScreenRoutes.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "platform/Platform.h"
#include "platform/WebViewPreparation.h"
#include "preferences/SharedPref.h"
#include "theme/ThemeBloc.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ScreenRoutes;

namespace {
QDir outputDir;

// A look: the theme and the window the pictures are taken in.
struct Look
{
    bool light = true;
    QSize window;

    QString suffix() const
    {
        QString name = light ? QStringLiteral("-light") : QStringLiteral("-dark");
        if (window.isValid()) {
            name += QStringLiteral("-%1x%2").arg(window.width()).arg(window.height());
        }
        return name;
    }
};

bool selectTheme(GuiHarness& gui, bool light)
{
    SharedPref(*gui.app().repositoryContext().preferences)
        .saveTheme(light ? AppTheme::lightTheme : AppTheme::darkTheme);
    gui.app().holders().theme().selectLight(light);
    return true;
}

bool shoot(GuiHarness& gui, const QString& name, const Look& look)
{
    QTest::qWait(700); // animations settle
    const QString path = outputDir.filePath(name + look.suffix() + QStringLiteral(".png"));
    if (!gui.window()->grabWindow().save(path)) {
        qCritical().noquote() << "Could not write" << path;
        return false;
    }
    qInfo().noquote() << "Wrote" << path;
    return true;
}

// Each walk starts the application afresh in the look and leaves it logged out, so that the
// next start shows the login screen again.
template <typename Walk> bool walk(const Look& look, Walk&& steps)
{
    GuiHarness gui;
    gui.windowSize = look.window;
    const bool ok = steps(gui);
    gui.close();
    QSettings().clear();
    // Readings queued on one walk would show on the next one's screens.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    return ok;
}

bool home(GuiHarness& gui, const DemoAccounts::Account& account, const Look& look)
{
    return logInHome(gui, account) && selectTheme(gui, look.light);
}

bool loginScreens(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return openLogin(gui) && selectTheme(gui, look.light) && shoot(gui, "login", look) &&
               gui.type(QStringLiteral("usernameField"), QStringLiteral("abc")) &&
               shoot(gui, "login-error", look);
    });
}

bool homeScreens(const DemoAccounts::Account& account, const QString& who, const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, account, look) && shoot(gui, "home-" + who, look);
    });
}

bool settingsScreen(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openSettings(gui) &&
               shoot(gui, "settings", look);
    });
}

// The reader's way down to the meters: property, flat and meter lists.
bool listScreens(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openProperties(gui) &&
               shoot(gui, "properties", look) && openFlats(gui) && shoot(gui, "flats", look) &&
               openMeters(gui) && shoot(gui, "meters", look);
    });
}

// A property made available offline from its row's menu: the bar while it runs (the service
// answers slowly, as a cellar's link would), the list with its figures and mark afterwards,
// and a meter found by part of its number.
bool offlineRound(const Look& look)
{
    const QString lsNr = QString::fromLatin1(DemoAccounts::propertyWithOwnMeters);
    ServiceFault slow;
    slow.path = QStringLiteral("/Verbrauch");
    slow.kind = ServiceFault::Kind::Delay;
    slow.delayMs = 150;
    slow.process = true;
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openProperties(gui) &&
               gui.service.setFault(slow) && gui.click("lsRowMenu_" + lsNr) &&
               gui.click("prepareOffline_" + lsNr) &&
               QTest::qWaitFor(
                   [&] {
                       const QQuickItem* text = gui.item(QStringLiteral("preparationProgressText"));
                       return text && text->property("text").toString().contains("Zähler");
                   },
                   20000) &&
               shoot(gui, "offline-preparation", look) &&
               gui.waitForGone(QStringLiteral("preparationBar"), 60000) &&
               gui.service.clearFaults() && shoot(gui, "properties-progress", look) &&
               gui.click(QStringLiteral("meterSearchButton")) &&
               gui.type(QStringLiteral("meterNumberField"), QStringLiteral("1")) &&
               QTest::qWaitFor(
                   [&] {
                       const QQuickItem* list = gui.item(QStringLiteral("meterSearchResults"));
                       return list && list->property("count").toInt() > 0;
                   },
                   5000) &&
               shoot(gui, "meter-search", look);
    });
}

// The reader on the demo meter's reading screen, a value typed.
bool readingScreen(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openProperties(gui) && openFlats(gui) &&
               openMeters(gui) && openReading(gui) &&
               gui.type(QStringLiteral("valueField"), QStringLiteral("123,45")) &&
               shoot(gui, "reading", look);
    });
}

// A saved reading offers the take-over; its notice comes first.
bool takeOverDialog(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openProperties(gui) && openFlats(gui) &&
               openMeters(gui) && openReading(gui) && gui.saveValue(QStringLiteral("42")) &&
               gui.click(QStringLiteral("uebernahmeButton")) &&
               gui.waitForItem(QStringLiteral("uebernahmeNotice")) &&
               shoot(gui, "reading-takeover", look);
    });
}

// The queue view with a refused and a waiting reading.
bool pendingReadings(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openProperties(gui) && openFlats(gui) &&
               openMeters(gui) && openReading(gui) && openPendingReadings(gui) &&
               shoot(gui, "pending-readings", look);
    });
}

// Both upload pages: a chosen CSV file with the property list, then the property's data point.
bool uploadScreens(const Look& look)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zaehlerstaende.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("Zaehler;Wert\n") < 0) {
        return false;
    }
    file.close();
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::reader, look) && openUploadChoice(gui, path) &&
               shoot(gui, "upload-1", look) && openUploadDetail(gui) &&
               shoot(gui, "upload-2", look);
    });
}

// The box screens on the simulated box, from the login screen's box card: the discovery after
// a scan, the dashboard's two tabs and the device screen.
bool boxScreens(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return openLogin(gui) && selectTheme(gui, look.light) && openBoxDiscovery(gui) &&
               shoot(gui, "box-discovery", look) && openBoxDashboard(gui) &&
               shoot(gui, "box-dashboard-geraete", look) && openBoxScanTab(gui) &&
               shoot(gui, "box-dashboard-scan", look) && openBoxDevice(gui) &&
               shoot(gui, "box-device", look);
    });
}

// The camera page of a meter scan, started from the device screen; without a camera the
// picture stays black behind the scan frame.
bool cameraScannerPage(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        gui.cameraScanner = true;
        return openLogin(gui) && openBoxDiscovery(gui) && openBoxDashboard(gui) &&
               gui.click(QStringLiteral("manageDevicesCard")) &&
               gui.click(QStringLiteral("meterScanButton")) &&
               gui.waitForItem(QStringLiteral("cameraScannerPage")) &&
               shoot(gui, "box-camera-scanner", look);
    });
}

// The tenant's Verbrauch tab, a phone's, with the service's stand-in portal page loaded.
bool consumptionView(const Look& look)
{
    return walk(look, [&](GuiHarness& gui) {
        return home(gui, DemoAccounts::tenant, look) && openConsumption(gui) &&
               gui.waitForItem(QStringLiteral("portalWebView")) &&
               gui.waitForGone(QStringLiteral("portalLoadingCircle"), 30000) &&
               shoot(gui, "consumption", look);
    });
}
} // namespace

int main(int argc, char* argv[])
{
    prepareWebView();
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
            ok = consumptionView({light, {}}) && ok;
        }
        return ok ? 0 : 1;
    }
    for (const bool light : {true, false}) {
        const Look look{light, {}};
        ok = loginScreens(look) && ok;
        ok = homeScreens(DemoAccounts::reader, QStringLiteral("reader"), look) && ok;
        ok = homeScreens(DemoAccounts::tenant, QStringLiteral("tenant"), look) && ok;
        ok = settingsScreen(look) && ok;
        ok = listScreens(look) && ok;
        ok = offlineRound(look) && ok;
        ok = readingScreen(look) && ok;
        ok = pendingReadings(look) && ok;
        ok = uploadScreens(look) && ok;
        ok = boxScreens(look) && ok;
    }
    ok = takeOverDialog({true, {}}) && ok;
    ok = cameraScannerPage({true, {}}) && ok;

    const Look phone{true, QSize(360, 640)};
    ok = loginScreens(phone) && ok;
    ok = readingScreen(phone) && ok;
    ok = pendingReadings(phone) && ok;
    ok = uploadScreens(phone) && ok;
    return ok ? 0 : 1;
}
