// The consumption portal's addresses: the login name as one path segment, only safe addresses
// loaded, and the view kept on the portal's origin, with what fails told to the user.
#include "fixtures/RecordingLauncher.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/consumption/bloc/StatisticsScreenState.h"
#include "widgets/messages/Messenger.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The base ends in a slash, and the expected addresses below append the login right after
// "verbrauch/".
constexpr const char* portalAddress = "https://portal.example/verbrauch/";
// These are the texts the user must see: the first when the launcher fails, the second when a
// portal address is refused for not using https.
const QString launchFailed = QStringLiteral("Der Browser konnte nicht geöffnet werden.");
const QString httpsOnly =
    QStringLiteral("Das Verbrauchsportal wird nur über eine sichere Verbindung (https) geöffnet. "
                   "Bitte wenden Sie sich an Ihre Verwaltung.");
} // namespace

class ConsumptionPortalTest : public QObject
{
    Q_OBJECT
private slots:
    void loginIsOneSegment_data();
    void loginIsOneSegment();
    void onlySafeAddressesLoad_data();
    void onlySafeAddressesLoad();
    void viewStaysOnThePortal_data();
    void viewStaysOnThePortal();
    void browserFailureIsShown();

private:
    // These are shared by every test function in the class, so tests clear launched and restore
    // canOpen after changing them.
    RecordingLauncher m_launcher;
    Messenger m_messenger;
};

void ConsumptionPortalTest::loginIsOneSegment_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("address"); // as handed to the web view or the browser; "": none

    const QString base = QString::fromLatin1(portalAddress);
    QTest::newRow("plain") << "mieter7" << base + "mieter7";
    // Encoded or not, "." and ".." would walk the path (QUrl and browsers decode "%2E").
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("two dots") << ".."
                              << "";
    // Only a segment that is wholly "." or ".." is refused. Three dots, or dots inside a name, are
    // kept unchanged.
    QTest::newRow("three dots are a name") << "..." << base + "...";
    QTest::newRow("dots inside a name") << "max.m" << base + "max.m";
    // Characters that would end or split the segment are percent-encoded, as "/" becomes %2F in
    // "a/b".
    QTest::newRow("slash") << "a/b" << base + "a%2Fb";
    QTest::newRow("walking up") << "../admin" << base + "..%2Fadmin";
    QTest::newRow("query and fragment") << "a?x=1#y" << base + "a%3Fx%3D1%23y";
    QTest::newRow("umlaut") << "ä" << base + "%C3%A4";
    // A "%" in the login is itself encoded as %25, so "a b%2F" gives "a%20b%252F" and can never be
    // read back as a slash.
    QTest::newRow("space and percent") << "a b%2F" << base + "a%20b%252F";
}

void ConsumptionPortalTest::loginIsOneSegment()
{
    QFETCH(QString, login);
    QFETCH(QString, address);
    ConsumptionPortal portal(portalAddress, m_launcher, m_messenger);
    // FullyEncoded is compared so the escapes themselves are checked, not their decoded text.
    const QUrl url = portal.addressFor(login);
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    StatisticsScreenState state(portal, url, DeviceType::Phone);
    // An empty expected address means the state must carry a refusal; any other address means it
    // must have none.
    QCOMPARE(state.refusal().isEmpty(), !address.isEmpty());
    if (address.isEmpty())
        return;
    // Qt's own normalisation does not walk out of the portal's folder either.
    QCOMPARE(url.adjusted(QUrl::NormalizePathSegments), url);
    // Exactly two slashes are in the path, one before "verbrauch" and one after it, which leaves
    // the login as a single segment.
    QCOMPARE(url.path(QUrl::FullyEncoded).count('/'), 2);
}

void ConsumptionPortalTest::onlySafeAddressesLoad_data()
{
    QTest::addColumn<QString>("portal");
    QTest::addColumn<bool>("loads");

    // https loads, and plain http loads only for a loopback host, written as an address or as
    // localhost in any letter case.
    QTest::newRow("https") << "https://portal.example/verbrauch/" << true;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/portal/verbrauch/" << true;
    QTest::newRow("http to localhost") << "http://LOCALHOST/portal/" << true;
    QTest::newRow("http to ::1") << "http://[::1]:8080/portal/" << true;
    QTest::newRow("http outside") << "http://portal.example/verbrauch/" << false;
    QTest::newRow("http to a LAN address") << "http://192.168.1.20/verbrauch/" << false;
    // Hosts that merely start with a loopback name or address are ordinary names and are refused.
    QTest::newRow("loopback only by name") << "http://127.0.0.1.evil.example/" << false;
    QTest::newRow("localhost only by name") << "http://localhost.evil.example/" << false;
    QTest::newRow("ftp") << "ftp://portal.example/verbrauch/" << false;
    QTest::newRow("file") << "file:///etc/" << false;
}

void ConsumptionPortalTest::onlySafeAddressesLoad()
{
    QFETCH(QString, portal);
    QFETCH(bool, loads);
    ConsumptionPortal consumption(portal, m_launcher, m_messenger);
    const QUrl address = consumption.addressFor("mieter7");
    StatisticsScreenState state(consumption, address, DeviceType::Phone);
    QCOMPARE(state.refusal().isEmpty(), loads);
    // For http portals, a refusal must be the https text. The ternary lets the rows that load pass
    // this check.
    if (portal.startsWith("http://"))
        QCOMPARE(state.refusal().isEmpty() ? httpsOnly : state.refusal(), httpsOnly);

    // The browser is not handed a refused address either; the user reads why.
    m_launcher.launched.clear();
    QSignalSpy messages(&m_messenger, &Messenger::messageRequested);
    // openInBrowser returns an empty string when it hands the address on, so empty means launched.
    QCOMPARE(consumption.openInBrowser("mieter7").isEmpty(), loads);
    QCOMPARE(state.openInBrowser().isEmpty(), loads);
    // When allowed there are two launches, one from the portal and one from the state; when
    // refused there are none.
    QCOMPARE(m_launcher.launched.size(), loads ? 2 : 0);
    // The two refused calls together raise exactly one message, and its text, the signal's second
    // argument, is the refusal.
    QCOMPARE(messages.size(), loads ? 0 : 1);
    if (!loads)
        QCOMPARE(messages.first().at(1).toString(), state.refusal());
}

void ConsumptionPortalTest::viewStaysOnThePortal_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("stays");    // the view may load it
    QTest::addColumn<bool>("launched"); // handed to the browser

    // Same scheme, host and port stay in the view, with host letter case and a written-out default
    // port 443 not counting. Any other origin is handed to the browser, except javascript and file
    // addresses, which go nowhere.
    QTest::newRow("another page of the portal")
        << "https://portal.example/hilfe?x=1" << true << false;
    QTest::newRow("default port written out") << "https://PORTAL.example:443/a" << true << false;
    QTest::newRow("other host") << "https://www.example.org/" << false << true;
    QTest::newRow("subdomain") << "https://login.portal.example/" << false << true;
    QTest::newRow("other port") << "https://portal.example:8443/verbrauch/" << false << true;
    QTest::newRow("other scheme") << "http://portal.example/verbrauch/" << false << true;
    QTest::newRow("mail") << "mailto:verwaltung@portal.example" << false << true;
    QTest::newRow("script") << "javascript:alert(1)" << false << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false << false;
}

void ConsumptionPortalTest::viewStaysOnThePortal()
{
    QFETCH(QString, target);
    QFETCH(bool, stays);
    QFETCH(bool, launched);
    ConsumptionPortal consumption(portalAddress, m_launcher, m_messenger);
    StatisticsScreenState state(consumption, consumption.addressFor("mieter7"), DeviceType::Phone);
    m_launcher.launched.clear();

    // The launched list must hold exactly the target or nothing, so a stray second launch fails
    // too.
    QCOMPARE(state.acceptNavigation(QUrl(target)), stays);
    QCOMPARE(m_launcher.launched, launched ? QList<QUrl>{QUrl(target)} : QList<QUrl>{});
}

void ConsumptionPortalTest::browserFailureIsShown()
{
    ConsumptionPortal consumption(portalAddress, m_launcher, m_messenger);
    StatisticsScreenState state(consumption, consumption.addressFor("K7M2Q"), DeviceType::Phone);
    // Making the launcher fail drives both failure paths: opening the portal, and passing an
    // outside link on.
    m_launcher.canOpen = false;
    QSignalSpy messages(&m_messenger, &Messenger::messageRequested);

    // The log names the portal, never the login (for a PIN login it is the credential).
    QTest::ignoreMessage(QtWarningMsg, "Could not launch https://portal.example/verbrauch/***");
    QVERIFY(!consumption.openInBrowser("K7M2Q").isEmpty());
    // A login inside a query value is masked as well, logged as "***" in quotes.
    QTest::ignoreMessage(QtWarningMsg, "Could not launch https://other.example/?login=\"***\"");
    QVERIFY(!state.acceptNavigation(QUrl("https://other.example/?login=K7M2Q")));

    // There is one message per failure, each an error with the same user text.
    QCOMPARE(messages.size(), 2);
    for (const auto& message : messages) {
        QCOMPARE(message.at(0).value<Messenger::Kind>(), Messenger::Kind::Error);
        QCOMPARE(message.at(1).toString(), launchFailed);
    }
    // Restored because m_launcher is shared with the other test functions.
    m_launcher.canOpen = true;
}

QTEST_GUILESS_MAIN(ConsumptionPortalTest)
#include "tst_consumption_portal.moc"
