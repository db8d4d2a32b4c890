#pragma once

#include "fixtures/DemoAccounts.h"

#include <QList>
#include <QString>

#include <functional>

class GuiHarness;

// The ways a user takes to each screen on the demo data. The screenshot tour and the control
// audit walk them; each says where it starts and returns false when a step did not happen.
namespace ScreenRoutes {

// A fresh start logged in as that user, on the home screen. A stored session is dropped first,
// so that the login screen shows.
bool logInHome(GuiHarness& gui, const DemoAccounts::Account& account);
// A fresh start on the login screen.
bool openLogin(GuiHarness& gui);

// From the home screen.
bool openSettings(GuiHarness& gui);
bool openProperties(GuiHarness& gui);
// The first upload page with that file chosen and the property list loaded.
bool openUploadChoice(GuiHarness& gui, const QString& csvPath);
// The tenant's "Verbrauch" tab.
bool openConsumption(GuiHarness& gui);

// From the property list, from the flat list, from the meter list.
bool openFlats(GuiHarness& gui);
bool openMeters(GuiHarness& gui);
bool openReading(GuiHarness& gui);

// From the reading screen: two readings saved offline, one of them on a day the service
// refuses; the network returns long enough for the refusal, then goes again. Ends on the
// queue view, opened from the home notice, with a refused and a waiting reading.
bool openPendingReadings(GuiHarness& gui);

// From the first upload page: the property's data point.
bool openUploadDetail(GuiHarness& gui);

// From the login screen's box card, after a scan found the simulated box.
bool openBoxDiscovery(GuiHarness& gui);
// From the discovery, the dashboard with its charts drawn; then its "Scan" tab.
bool openBoxDashboard(GuiHarness& gui);
bool openBoxScanTab(GuiHarness& gui);
// From the dashboard's "Geräte" tab.
bool openBoxDevice(GuiHarness& gui);

// One screen on a road: how to get there from the screen before.
struct Stop
{
    QString screen;
    std::function<bool(GuiHarness&)> open;
};

// A walk from a fresh start past screens, each stop opened from the one before.
struct Road
{
    QString name;
    QList<Stop> stops;
};

// Roads that together pass every screen a user can reach on the desktop: login, the reader's
// lists and reading screen, the settings, the tenant's home, both upload pages (with the file
// at csvPath chosen) and the box screens.
QList<Road> everyScreen(const QString& csvPath);

} // namespace ScreenRoutes
