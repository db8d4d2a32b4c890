/*
 * Tests the main shell through ShellFixture, starting with which tabs, bar items and page stacks
 * StartScreenState offers to a tenant or a reader on a phone or a desktop. It also covers how tab
 * taps and the back key move between them, and what HomeScreenState shows as tiles and greeting.
 * The consumption tests follow the portal address from the stored login name to the Verbrauch tab
 * on phones or to the browser on desktops. The last test reads the portal address from an ini file
 * and from the command line.
 */
#include "ShellFixture.h"
#include "service/ServiceSettings.h"
#include "views/consumption/bloc/StatisticsScreenState.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// These let QFETCH and QTEST carry the two types as data columns.
Q_DECLARE_METATYPE(PlatformKind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QString noRightsText =
    QStringLiteral("Sie besitzen keine Ableserechte. Wenden Sie sich an Ihren Vermieter.");
}

class MainShellTest : public QObject
{
    Q_OBJECT
private slots:
    void tabsFollowAccountAndPlatform_data();
    void tabsFollowAccountAndPlatform();
    void readingWithoutRightsIsRefusedFromAnyTab_data();
    void readingWithoutRightsIsRefusedFromAnyTab();
    void choosingTheCurrentTabAgainPopsItsStack();
    void backKeyReturnsToStartThenQuits();
    void homeTiles_data();
    void homeTiles();
    void greeting_data();
    void greeting();
    void consumptionTileByPlatform_data();
    void consumptionTileByPlatform();
    void loginNameStaysOnePieceOfThePortalAddress();
    void consumptionView();
    void portalAddressSetting();
};

void MainShellTest::tabsFollowAccountAndPlatform_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("isMieter");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("bar");
    QTest::addColumn<QStringList>("stacks");

    // tabs lists all tabs, bar the ones in the bottom bar and stacks the page stacks kept. On the
    // desktop a tenant's Verbrauch leaves the bar and the stacks, which hold Hochladen instead,
    // and in neither reader row is Box in the bar.
    QTest::newRow("tenant on a phone")
        << PlatformKind::Android << true << QStringList{"Start", "Ablesen", "Verbrauch"}
        << QStringList{"Start", "Ablesen", "Verbrauch"}
        << QStringList{"Start", "Ablesen", "Verbrauch"};
    QTest::newRow("tenant on the desktop")
        << PlatformKind::Linux << true << QStringList{"Start", "Ablesen", "Verbrauch"}
        << QStringList{"Start", "Ablesen"} << QStringList{"Start", "Ablesen", "Hochladen"};
    QTest::newRow("reader on a phone")
        << PlatformKind::IOS << false << QStringList{"Start", "Ablesen", "Hochladen", "Box"}
        << QStringList{"Start", "Ablesen", "Hochladen"}
        << QStringList{"Start", "Ablesen", "Hochladen"};
    QTest::newRow("reader on the desktop")
        << PlatformKind::Windows << false << QStringList{"Start", "Ablesen", "Hochladen", "Box"}
        << QStringList{"Start", "Ablesen", "Hochladen"}
        << QStringList{"Start", "Ablesen", "Hochladen"};
}

void MainShellTest::tabsFollowAccountAndPlatform()
{
    QFETCH(PlatformKind, platform);
    QFETCH(bool, isMieter);
    ShellFixture fixture(platform);
    fixture.shell.setAccount(accountOf(isMieter, true));

    QTEST(fixture.shell.tabNames(), "tabs");
    QTEST(fixture.shell.barItems()->names(), "bar");
    QTEST(fixture.shell.pageStacks(), "stacks");
    QCOMPARE(fixture.session.isMieter(), isMieter);
    QVERIFY(fixture.session.kannAblesen());
    // Item 1 is Ablesen in every row above, so its icon is the same whatever the account or
    // platform.
    QCOMPARE(fixture.shell.barItems()->items().at(1).icon, QString("real_estate_agent_outlined"));
    QCOMPARE(fixture.shell.currentTabName(), QString("Start"));
}

void MainShellTest::readingWithoutRightsIsRefusedFromAnyTab_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("fromIndex");
    QTest::newRow("Start") << "Start" << 0;
    QTest::newRow("Hochladen") << "Hochladen" << 2;
    QTest::newRow("Box") << "Box" << 3;
}

void MainShellTest::readingWithoutRightsIsRefusedFromAnyTab()
{
    QFETCH(QString, from);
    QFETCH(int, fromIndex);
    ShellFixture fixture(PlatformKind::Android, true);
    fixture.shell.setAccount(accountOf(false, false));
    fixture.shell.selectTab(from, fromIndex);
    QCOMPARE(fixture.shell.currentTabName(), from);
    QSignalSpy messages(&fixture.messenger, &Messenger::messageRequested);

    // Choosing Ablesen without reading rights lands on Start, not back on the tab it came from,
    // and raises one info message.
    fixture.shell.selectTab("Ablesen", 1);

    QCOMPARE(fixture.shell.currentTabName(), QString("Start"));
    QCOMPARE(fixture.shell.currentTabIndex(), 0);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).value<Messenger::Kind>(), Messenger::Kind::Info);
    QCOMPARE(messages.first().at(1).toString(), noRightsText);
}

void MainShellTest::choosingTheCurrentTabAgainPopsItsStack()
{
    ShellFixture fixture(PlatformKind::Android);
    fixture.shell.setAccount(accountOf(false, true));
    fixture.shell.selectTab("Hochladen", 2);
    QSignalSpy pops(&fixture.shell, &StartScreenState::popToRootRequested);
    QSignalSpy switches(&fixture.shell, &StartScreenState::currentTabChanged);

    // Selecting the tab already shown asks for its stack to pop to the root instead of switching.
    fixture.shell.selectTab("Hochladen", 2);

    QCOMPARE(pops.size(), 1);
    QCOMPARE(pops.first().at(0).toString(), QString("Hochladen"));
    QCOMPARE(switches.size(), 0);
    QCOMPARE(fixture.shell.currentTabIndex(), 2);
}

void MainShellTest::backKeyReturnsToStartThenQuits()
{
    ShellFixture fixture(PlatformKind::Android);
    fixture.shell.setAccount(accountOf(false, true));
    fixture.shell.selectTab("Ablesen", 1);

    // With true the shell stays on Ablesen; with false it leaves for Start. Both calls return
    // false, and only the back on Start returns true.
    QVERIFY(!fixture.shell.handleBack(true));
    QCOMPARE(fixture.shell.currentTabName(), QString("Ablesen"));
    QVERIFY(!fixture.shell.handleBack(false));
    QCOMPARE(fixture.shell.currentTabName(), QString("Start"));
    QCOMPARE(fixture.shell.currentTabIndex(), 0);
    QVERIFY(fixture.shell.handleBack(false));
}

void MainShellTest::homeTiles_data()
{
    QTest::addColumn<bool>("isMieter");
    QTest::addColumn<bool>("kannAblesen");
    QTest::addColumn<bool>("isTest");
    QTest::addColumn<QStringList>("tiles");
    // Each row changes the tenant role, the reading rights and the build kind together, so each
    // row checks one whole combination.
    QTest::newRow("tenant who reads")
        << true << true << true << QStringList{"Zähler ablesen", "Verbräuche"};
    QTest::newRow("reader in a test build")
        << false << true << true
        << QStringList{"Zähler ablesen", "Zählerdatei hochladen", "Zelvora.Box"};
    QTest::newRow("no rights, shipped build")
        << false << false << false << QStringList{"Zählerdatei hochladen"};
}

void MainShellTest::homeTiles()
{
    QFETCH(bool, isMieter);
    QFETCH(bool, kannAblesen);
    QFETCH(bool, isTest);
    ShellFixture fixture(PlatformKind::Android, isTest);
    fixture.shell.setAccount(accountOf(isMieter, kannAblesen));
    QTEST(fixture.home.tiles()->names(), "tiles");
}

void MainShellTest::greeting_data()
{
    QTest::addColumn<std::optional<QString>>("vorname");
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("greeting");
    // The first name wins over the last name, and the text keeps two spaces after Willkommen, even
    // with no name at all.
    QTest::newRow("first name first") << std::optional<QString>("Erika")
                                      << std::optional<QString>("Muster") << "Willkommen  Erika";
    QTest::newRow("last name without a first name")
        << std::optional<QString>() << std::optional<QString>("Muster") << "Willkommen  Muster";
    QTest::newRow("no names") << std::optional<QString>() << std::optional<QString>()
                              << "Willkommen  ";
}

void MainShellTest::greeting()
{
    QFETCH(std::optional<QString>, vorname);
    QFETCH(std::optional<QString>, name);
    ShellFixture fixture(PlatformKind::Linux);
    AccountModel account = accountOf(false, true);
    account.vorname = vorname;
    account.name = name;
    // setAccount raises accountChanged on the home state exactly once.
    QSignalSpy changes(&fixture.home, &HomeScreenState::accountChanged);
    fixture.shell.setAccount(account);
    QCOMPARE(changes.size(), 1);
    QTEST(fixture.home.greeting(), "greeting");
}

void MainShellTest::consumptionTileByPlatform_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QList<QUrl>>("launched");
    QTest::newRow("phone: the Verbrauch tab")
        << PlatformKind::Android << "Verbrauch" << QList<QUrl>{};
    QTest::newRow("desktop: the portal in the browser")
        << PlatformKind::MacOS << "Start"
        << QList<QUrl>{QUrl("https://portal.example/verbrauch/mieter7")};
}

void MainShellTest::consumptionTileByPlatform()
{
    QFETCH(PlatformKind, platform);
    ShellFixture fixture(platform);
    // The login name is stored before loadAccountData, and the expected desktop address ends in
    // "mieter7".
    QVERIFY(fixture.preferences.setString(PrefKey::loginname, "mieter7"));
    fixture.home.loadAccountData();
    fixture.shell.setAccount(accountOf(true, true));

    // An empty result means the tap went through. On a phone it opens the Verbrauch tab and
    // launches nothing; on the desktop it launches the portal and stays on Start.
    QCOMPARE(fixture.home.tapTile("Verbräuche"), QString());

    QTEST(fixture.shell.currentTabName(), "tab");
    QTEST(fixture.launcher.launched, "launched");
}

void MainShellTest::loginNameStaysOnePieceOfThePortalAddress()
{
    ShellFixture fixture(PlatformKind::Linux);
    // The whole login stays one segment, with space, slash, query and fragment characters all
    // escaped.
    QCOMPARE(fixture.consumption.addressFor("a b/../admin?x=1#y"),
             QUrl("https://portal.example/verbrauch/a%20b%2F..%2Fadmin%3Fx%3D1%23y"));

    fixture.launcher.canOpen = false;
    QTest::ignoreMessage(QtWarningMsg, "Could not launch https://portal.example/verbrauch/***");
    // The returned text names the full address with the login, while the logged warning masks it.
    QCOMPARE(fixture.consumption.openInBrowser("mieter7"),
             QString("Could not launch https://portal.example/verbrauch/mieter7"));
}

void MainShellTest::consumptionView()
{
    ShellFixture fixture(PlatformKind::Android);
    RecordingLauncher& launcher = fixture.launcher;
    const QUrl address("https://portal.example/verbrauch/mieter7");
    StatisticsScreenState tablet(fixture.consumption, address, DeviceType::Tablet);
    StatisticsScreenState phone(fixture.consumption, address, DeviceType::Phone);
    // The app bar height depends on the device type: 65 on a tablet, 55 on a phone.
    QCOMPARE(tablet.appBarHeight(), 65);
    QCOMPARE(phone.appBarHeight(), 55);

    QVERIFY(phone.loading());
    QSignalSpy loading(&phone, &StatisticsScreenState::loadingChanged);
    // A second pageFinished changes nothing, so loadingChanged fires only once.
    phone.pageFinished();
    phone.pageFinished();
    QVERIFY(!phone.loading());
    QCOMPARE(loading.size(), 1);

    // openInBrowser hands the same address to the launcher and returns empty on success.
    QCOMPARE(tablet.openInBrowser(), QString());
    QCOMPARE(launcher.launched, QList<QUrl>{address});
    QVERIFY(!tablet.loading());
}

void MainShellTest::portalAddressSetting()
{
    QTemporaryDir directory;
    const QString file = directory.filePath("zelvora.ini");
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue("service/consumptionPortalUrl", "https://file.example/?login=");
    }
    QCOMPARE(ServiceSettings::load(file, {}).consumptionPortalUrl,
             QString("https://file.example/?login="));
    // A command-line argument takes precedence over the value in the file.
    QCOMPARE(ServiceSettings::load(file, {"--consumption-portal-url=https://arg.example/u="})
                 .consumptionPortalUrl,
             QString("https://arg.example/u="));
}

QTEST_GUILESS_MAIN(MainShellTest)
#include "tst_main_shell.moc"
