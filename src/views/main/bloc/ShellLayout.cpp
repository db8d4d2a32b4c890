/*
 * Derives the shell's tabs, bottom-bar items and page-stack list from whether the account is a
 * tenant and from the platform. It also maps tab names to page-stack keys and root QML screens.
 * Bar positions are used as tab indices, so tabNames and barItems are built in the same order.
 */
#include "ShellLayout.h"

#include "platform/Platform.h"

namespace {
const IconItem startItem{ShellTab::start, QStringLiteral("home")};
const IconItem ablesenItem{ShellTab::ablesen, QStringLiteral("real_estate_agent_outlined")};
const IconItem verbrauchItem{ShellTab::verbrauch, QStringLiteral("local_fire_department")};
const IconItem hochladenItem{ShellTab::hochladen, QStringLiteral("cloud_upload")};
} // namespace

ShellLayout ShellLayout::forAccount(bool isTenant, const PlatformFlags& platform)
{
    ShellLayout layout;
    // Tenant example: on a phone the tabs are Start, Ablesen, Verbrauch, with three bar items at
    // indices 0 to 2. On desktop the bar stops at Ablesen, so Verbrauch is never reached through
    // the bar.
    if (isTenant) {
        layout.tabNames = {ShellTab::start, ShellTab::ablesen, ShellTab::verbrauch};
        layout.barItems = {startItem, ablesenItem};
        if (!platform.isDesktop) {
            layout.barItems << verbrauchItem;
        }
        // The desktop opens the consumption portal in the browser instead of a tab.
        layout.pageStacks = {ShellTab::start, ShellTab::ablesen,
                             platform.isDesktop ? ShellTab::hochladen : ShellTab::verbrauch};
    } else {
        // "Box" is reached only from its home tile: no bar item, no page stack.
        layout.tabNames = {ShellTab::start, ShellTab::ablesen, ShellTab::hochladen, ShellTab::box};
        // Box gets tab index 3 but no bar item, so the bar's three positions still line up with
        // indices 0 to 2.
        layout.barItems = {startItem, ablesenItem, hochladenItem};
        layout.pageStacks = {ShellTab::start, ShellTab::ablesen, ShellTab::hochladen};
    }
    return layout;
}

QString ShellLayout::pageStackKey(const QString& tabName)
{
    // A tab missing here, such as Box, yields an empty key because QHash::value returns a
    // default-constructed string.
    static const QHash<QString, QString> keys{
        {ShellTab::start, QStringLiteral("startPageStack")},
        {ShellTab::ablesen, QStringLiteral("ablesenPageStack")},
        {ShellTab::verbrauch, QStringLiteral("verbrauchPageStack")},
        {ShellTab::hochladen, QStringLiteral("hochladenPageStack")},
    };
    return keys.value(tabName);
}

QString ShellLayout::rootScreen(const QString& tabName)
{
    static const QHash<QString, QString> screens{
        {ShellTab::start, QStringLiteral("HomeScreen")},
        {ShellTab::ablesen, QStringLiteral("LiegenschaftenScreen")},
        {ShellTab::box, QStringLiteral("BluetoothRootScreen")},
        {ShellTab::verbrauch, QStringLiteral("StatisticsScreen")},
        {ShellTab::hochladen, QStringLiteral("VBoxLSAuswahlScreen")},
    };
    // An unknown tab name likewise yields an empty string.
    return screens.value(tabName);
}
