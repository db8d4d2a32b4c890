/*
 * Checks the shell around the start screen: which tab items and tiles each demo account gets, how
 * tab taps and back keys move between page stacks, the greeting, the theme, take-over-notice and
 * reminder switches in the settings, and forgetting a stored upload server key. Every test begins
 * from cleared settings and a launched app, and most log in through a helper that also waits for
 * the home screen and the Start tab item. Platform flags decide the phone-only expectations, and
 * several tests relaunch the app to see what was stored.
 */
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "platform/InProcessNotifications.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "preferences/PrefKeys.h"
#include "preferences/SharedPref.h"
#include "service/ServiceSettings.h"
#include "upload/HostKeyStore.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

namespace {
using Kind = Messenger::Kind;
using DemoAccounts::Account;

// The exact info toast expected when an account without reading rights taps the reading tab.
const QString noRightsToast =
    QStringLiteral("Sie besitzen keine Ableserechte. Wenden Sie sich an Ihren Vermieter.");

// Tab items are found under "barItem_" plus the tab's label, so barItem("Start") names
// "barItem_Start".
QString barItem(const QString& tab)
{
    return QStringLiteral("barItem_") + tab;
}
} // namespace

class MainShellScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void tenantBarAndConsumptionTile();
    void tenantPortalKeepsLoginNameAfterRestart();
    void readingRefusedWithoutRights_data();
    void readingRefusedWithoutRights();
    void reTappingTabReturnsToFirstPage();
    void backKeyPopsPageThenGoesToStart_data();
    void backKeyPopsPageThenGoesToStart();
    void greetingWithoutNames();
    void themeSwitchRecoloursAndSurvivesRestart();
    void takeOverNoticeSwitchStoresSkip();
    void reminderSwitchOnPhonesOnly();
    void forgetUploadServerKey();

private:
    // True only after the login succeeds and both the home screen and the Start tab item exist.
    bool logIn(const Account& account);
    // Pushes the settings and waits until they have slid in.
    bool openSettings();
    // Treats a stack as current when the harness finds an item with that name.
    bool currentIs(const QString& stackName) const { return m_gui->item(stackName) != nullptr; }
    bool checked(const QString& name) const
    {
        // A missing control reads as unchecked, so checks on an absent switch fail instead of
        // crashing.
        const QQuickItem* control = m_gui->item(name);
        return control && control->property("checked").toBool();
    }
    std::unique_ptr<GuiHarness> m_gui;
};

void MainShellScreensTest::init()
{
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

bool MainShellScreensTest::logIn(const Account& account)
{
    if (!m_gui->logIn(account.login, account.password)) {
        return false;
    }
    return m_gui->waitForItem("homeScreen") && m_gui->waitForItem("barItem_Start");
}

bool MainShellScreensTest::openSettings()
{
    // Waits until the start stack is no longer busy, so taps inside the settings do not land
    // during the slide-in.
    return m_gui->click("settingsCard") && m_gui->waitForItem("settingScreen") &&
           QTest::qWaitFor(
               [this] { return !m_gui->item("startPageStack")->property("busy").toBool(); });
}

void MainShellScreensTest::tenantBarAndConsumptionTile()
{
    QVERIFY(logIn(DemoAccounts::tenant));
    // The consumption tab exists only on phones; the upload tab and tile never show for a tenant.
    const bool phone = Platform::flags().isMobile;
    QVERIFY(m_gui->item(barItem("Ablesen")));
    QCOMPARE(m_gui->item(barItem("Verbrauch")) != nullptr, phone);
    QVERIFY(!m_gui->item(barItem("Hochladen")));
    QVERIFY(!m_gui->item("tile_Zählerdatei hochladen"));

    QVERIFY(m_gui->click("tile_Verbräuche"));
    // On a phone the tile opens statistics inside the consumption stack and launches nothing;
    // elsewhere it opens the portal address plus "mieter" externally and stays on Start.
    if (phone) {
        QVERIFY(m_gui->waitForItem("statisticsScreen"));
        QVERIFY(currentIs("verbrauchPageStack"));
        QVERIFY(m_gui->launcher().launched.isEmpty());
    } else {
        const QString expected = m_gui->app().settings().consumptionPortalUrl + "mieter";
        QCOMPARE(m_gui->launcher().launched, QList<QUrl>{QUrl(expected)});
        QVERIFY(currentIs("startPageStack"));
    }
}

void MainShellScreensTest::tenantPortalKeepsLoginNameAfterRestart()
{
    if (!Platform::flags().isMobile) {
        // Skipped off phones, where there is no consumption tab to open.
        QSKIP("the consumption tab is a phone's");
    }
    QVERIFY(logIn(DemoAccounts::tenant));
    // The restored session has no global login name; the stored one names the page.
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(m_gui->click(barItem("Verbrauch")));
    QVERIFY(m_gui->waitForItem("portalWebView"));
    const QString expected = m_gui->app().settings().consumptionPortalUrl + "mieter";
    QTRY_COMPARE(m_gui->item("portalWebView")->property("url").toUrl(), QUrl(expected));
}

void MainShellScreensTest::readingRefusedWithoutRights_data()
{
    QTest::addColumn<QString>("fromTab");
    QTest::newRow("from Start") << "Start";
    QTest::newRow("from Hochladen") << "Hochladen";
}

void MainShellScreensTest::readingRefusedWithoutRights()
{
    QFETCH(QString, fromTab);
    QVERIFY(logIn(DemoAccounts::noRights));
    QVERIFY(!m_gui->item("tile_Zähler ablesen"));
    // This account has the upload tile but no reading tile.
    QVERIFY(m_gui->item("tile_Zählerdatei hochladen"));
    QVERIFY(m_gui->click(barItem(fromTab)));
    // Cleared after switching tabs, so only the toast from the reading tab is counted.
    m_gui->messages.clear();

    QVERIFY(m_gui->click(barItem("Ablesen")));
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first(), qMakePair(Kind::Info, noRightsToast));
    // The refused tap leaves the reader on the start stack, with Start still selected and the
    // property list never opened.
    QVERIFY(currentIs("startPageStack"));
    QVERIFY(!m_gui->item("liegenschaftenScreen"));
    QVERIFY(m_gui->item(barItem("Start"))->property("selected").toBool());
}

void MainShellScreensTest::reTappingTabReturnsToFirstPage()
{
    QVERIFY(logIn(DemoAccounts::reader));
    // Settings are pushed on the Start stack; switching to the reading tab and back shows them
    // still in place.
    QVERIFY(openSettings());
    QVERIFY(m_gui->click(barItem("Ablesen")));
    QVERIFY(m_gui->waitForItem("liegenschaftenScreen"));
    // The other tab's page stack kept its page.
    QVERIFY(m_gui->click(barItem("Start")));
    QVERIFY(m_gui->waitForItem("settingScreen"));

    // Tapping the already selected Start tab pops its stack back to the home screen.
    QVERIFY(m_gui->click(barItem("Start")));
    QVERIFY(m_gui->waitForGone("settingScreen"));
    QVERIFY(m_gui->waitForItem("homeScreen"));
}

void MainShellScreensTest::backKeyPopsPageThenGoesToStart_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("system back") << Qt::Key_Back;
    QTest::newRow("escape on the desktop") << Qt::Key_Escape;
}

void MainShellScreensTest::backKeyPopsPageThenGoesToStart()
{
    QFETCH(Qt::Key, key);
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(openSettings());
    // On the settings page the key pops only that page; on the reading tab's first page it
    // switches to the Start tab.
    QTest::keyClick(m_gui->window(), key);
    QVERIFY(m_gui->waitForGone("settingScreen"));
    QVERIFY(m_gui->waitForItem("homeScreen"));

    QVERIFY(m_gui->click(barItem("Ablesen")));
    QVERIFY(m_gui->waitForItem("liegenschaftenScreen"));
    QTest::keyClick(m_gui->window(), key);
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(!m_gui->item("liegenschaftenScreen"));
    QVERIFY(m_gui->item("startScreen"));
}

void MainShellScreensTest::greetingWithoutNames()
{
    // The demo accounts all have names; this answer has neither.
    ServiceFault account{"/Login/Objekt", ServiceFault::Kind::Raw};
    // A raw answer with null names; the expected greeting keeps the two spaces meant to surround
    // the names, with nothing between or after them.
    account.body = R"({"bSuccess": true, "sMessage": "", "Login": {"Name": null,
        "Vorname": null, "IstMieter": false, "IstAbleser": true, "KannAblesen": true}})";
    QVERIFY(m_gui->service.setFault(account));
    QVERIFY(logIn(DemoAccounts::reader));
    QTRY_COMPARE(m_gui->item("greeting")->property("text").toString(), "Willkommen  ");
}

void MainShellScreensTest::themeSwitchRecoloursAndSurvivesRestart()
{
    QVERIFY(logIn(DemoAccounts::reader));
    // Dark is the theme before any switch, so its background colour is recorded to compare
    // against.
    const QColor darkBackground = m_gui->window()->color();
    QVERIFY(openSettings());
    QCOMPARE(m_gui->item("themeRow")->property("text").toString(), "Darstellung: Dunkel");
    QVERIFY(!checked("themeSwitch"));

    QVERIFY(m_gui->click("themeSwitch"));
    QTRY_COMPARE(m_gui->item("themeRow")->property("text").toString(), "Darstellung: Hell");
    QVERIFY(checked("themeSwitch"));
    QVERIFY(m_gui->window()->color() != darkBackground);

    // After relaunch the light theme must still colour the window and show in the settings.
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(m_gui->window()->color() != darkBackground);
    QVERIFY(openSettings());
    QVERIFY(checked("themeSwitch"));
    QCOMPARE(m_gui->item("themeRow")->property("text").toString(), "Darstellung: Hell");
}

void MainShellScreensTest::takeOverNoticeSwitchStoresSkip()
{
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(openSettings());
    // The switch starts on; turning it off stores true under zwDialog and sets the take-over
    // notice holder's state, so the stored value means skip.
    QVERIFY(checked("zwDialogSwitch"));

    QVERIFY(m_gui->click("zwDialogSwitch"));
    QTRY_VERIFY(!checked("zwDialogSwitch"));
    QCOMPARE(
        SharedPref(*m_gui->app().repositoryContext().preferences).getBoolValueSF(PrefKey::zwDialog),
        true);
    QVERIFY(m_gui->app().holders().takeOverNotice().state());
}

void MainShellScreensTest::reminderSwitchOnPhonesOnly()
{
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(openSettings());
    // Off phones the settings show neither the reminder switch nor the sample notification button.
    if (!Platform::flags().isMobile) {
        QVERIFY(!m_gui->item("reminderSwitch"));
        QVERIFY(!m_gui->item("sampleNotificationButton"));
        return;
    }
    auto* notifications =
        static_cast<InProcessNotifications*>(m_gui->app().plugins().get<LocalNotifications>());
    QVERIFY(checked("reminderSwitch"));
    m_gui->messages.clear();

    QVERIFY(m_gui->click("reminderSwitch"));
    QTRY_VERIFY(!checked("reminderSwitch"));
    QCOMPARE(m_gui->messages.last(),
             qMakePair(Kind::Info, QString("Benachrichtigung deaktiviert.")));

    QVERIFY(m_gui->click("reminderSwitch"));
    QTRY_VERIFY(checked("reminderSwitch"));
    QCOMPARE(m_gui->messages.last(),
             qMakePair(Kind::Success, QString("Benachrichtigung zum 25. jeden Monats aktiviert.")));
    // Switching on both shows the success message and schedules notification 0; switching off
    // unschedules it.
    QVERIFY(notifications->scheduled(0));

    // Not stored: reopened after switching it off, it shows on again.
    QVERIFY(m_gui->click("reminderSwitch"));
    QTRY_VERIFY(!checked("reminderSwitch"));
    QVERIFY(!notifications->scheduled(0));
    QVERIFY(m_gui->click("backButton"));
    QVERIFY(m_gui->waitForGone("settingScreen"));
    QVERIFY(openSettings());
    QVERIFY(checked("reminderSwitch"));
}

void MainShellScreensTest::forgetUploadServerKey()
{
    // Stored in the preferences before login, so the settings list the key with a forget button
    // named after the endpoint.
    HostKeyStore keys(*m_gui->app().repositoryContext().preferences);
    const QString endpoint = "sftp.example.org:22";
    keys.remember(endpoint, {"ssh-ed25519", "SHA256:kWQwCYFeYQZJTSxYnHVGk9ldBknaH2Ku5A3vGuvVv6c"});
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(openSettings());
    const QString forget = "forgetHostKeyButton_" + endpoint;

    // Asked first; going back keeps the key.
    QVERIFY(m_gui->click(forget));
    QVERIFY(m_gui->waitForItem("forgetHostKeyDialogBack"));
    QVERIFY(m_gui->click("forgetHostKeyDialogBack"));
    QVERIFY(m_gui->waitForGone("forgetHostKeyDialogBack"));
    QVERIFY(keys.knownKey(endpoint));

    m_gui->messages.clear();
    // Confirming removes the key and its button and ends with a success message.
    QVERIFY(m_gui->click(forget));
    QVERIFY(m_gui->waitForItem("forgetHostKeyDialogConfirm"));
    QVERIFY(m_gui->click("forgetHostKeyDialogConfirm"));
    QVERIFY(m_gui->waitForGone(forget));
    QVERIFY(!keys.knownKey(endpoint));
    QCOMPARE(m_gui->messages.last().first, Kind::Success);
}

ZELVORA_GUI_TEST_MAIN(MainShellScreensTest)

#include "tst_main_shell_screens.moc"
