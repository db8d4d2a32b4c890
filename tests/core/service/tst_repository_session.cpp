/*
 * Checks the repository's session handling against the fake service: how login answers become a
 * session, a refusal or a failure with a toast, how a session check reacts to an expired session
 * compared with service trouble or an unreachable service, and that offline checks send nothing.
 * It also pins down which MinVersion values decode and that account info read online is still
 * returned offline. Each test builds a new harness; only the tests that need a session log in
 * first, and answers are shaped by injecting a fault on the path under test.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"

#include <QTest>
#include <qcoro/qcorotask.h>

#include <limits>

using Kind = MessageRecorder::Kind;

namespace {
// Unlike the save-only helper in the delivery tests, this one takes any path and always sends the
// body as application/json, so even 500 or 503 answers arrive as JSON.
ServiceFault rawAnswer(const QString& path, int status, const QByteArray& body)
{
    ServiceFault fault;
    fault.path = path;
    fault.kind = ServiceFault::Kind::Raw;
    fault.status = status;
    fault.body = body;
    fault.contentType = "application/json";
    return fault;
}
} // namespace

Q_DECLARE_METATYPE(ServiceFault)

class RepositorySessionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void login_data();
    void login();
    void expiredSessionLogsOutOnce();
    void serviceTroubleKeepsTheSession_data();
    void serviceTroubleKeepsTheSession();
    void unreachableServiceCountsAsPassedCheck();
    void offlineSendsNothing();
    void minVersion();
    void minVersionMustBeAnInteger_data();
    void minVersionMustBeAnInteger();
    void accountOnlineThenOffline();

private:
    std::unique_ptr<RepositoryHarness> m_harness;
};

void RepositorySessionTest::init()
{
    m_harness = std::make_unique<RepositoryHarness>();
    QVERIFY2(m_harness->service.isRunning(), qPrintable(m_harness->service.errorString()));
}

void RepositorySessionTest::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("showError");
    // An empty answer leaves the real service to reply; otherwise the answer and status are
    // injected on /Session/RequestSession.
    QTest::addColumn<QByteArray>("answer"); // empty: the service's own answer
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("sessionId"); // "*": any non-empty id
    QTest::addColumn<QString>("toast");     // the error toast; empty: none

    // Login kinds are stored as ints so they fit an int column and compare with int(outcome.kind).
    const auto session = int(LoginOutcome::Kind::Session);
    const auto refused = int(LoginOutcome::Kind::Refused);
    const auto failed = int(LoginOutcome::Kind::Failed);
    const QString wrong = QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.");
    // "*" as the session id means any non-empty id is accepted.
    QTest::newRow("demo reader") << "ableser"
                                 << "Ablesen2024!" << true << QByteArray() << 0 << session << "*"
                                 << QString();
    // The PIN account logs in with an empty password and still gets a session.
    QTest::newRow("PIN without password") << DemoAccounts::pin.login << "" << true << QByteArray()
                                          << 0 << session << "*" << QString();
    // Wrong credentials give Refused; the toast appears only when showError is true, as the quiet
    // row shows.
    QTest::newRow("wrong password with toast")
        << "ableser"
        << "falsch123" << true << QByteArray() << 0 << refused << "" << wrong;
    QTest::newRow("wrong password quiet")
        << "ableser"
        << "falsch123" << false << QByteArray() << 0 << refused << "" << QString();
    // A numeric sValue becomes the session id as its decimal text.
    QTest::newRow("numeric session id")
        << "ableser"
        << "x" << true << QByteArray(R"({"bSuccess":true,"sValue":12345})") << 200 << session
        << "12345" << QString();
    // The largest unsigned 64-bit value must come back digit for digit as the id.
    QTest::newRow("numeric session id beyond 63 bits")
        << "ableser"
        << "x" << true << QByteArray(R"({"bSuccess":true,"sValue":18446744073709551615})") << 200
        << session << "18446744073709551615" << QString();
    // No usable answer is no refusal of the credentials: the reader hears why, asked or not.
    QTest::newRow("status 401")
        << "ableser"
        << "x" << false << QByteArray(R"({"bSuccess":false,"sMessage":"no"})") << 401 << failed
        << ""
        << "Anmeldung nicht möglich: der Dienst hat diese App abgewiesen (Status 401).";
    // A 503 ends as Failed, not Refused, even though its body is a refusing envelope.
    QTest::newRow("503 with the service's refusal")
        << "ableser"
        << "x" << true << QByteArray(R"({"bSuccess":false,"sMessage":"Wartung"})") << 503 << failed
        << ""
        << "Anmeldung nicht möglich: Dienst nicht erreichbar (503).";
    // Status 200 with an HTML body is not a service answer and ends as Failed.
    QTest::newRow("not JSON") << "ableser"
                              << "x" << true << QByteArray("<html>ok</html>") << 200 << failed << ""
                              << "Anmeldung nicht möglich: unerwartete Antwort (kein Dienst).";
}

void RepositorySessionTest::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, showError);
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(int, expected);
    QFETCH(QString, sessionId);
    QFETCH(QString, toast);
    if (!answer.isEmpty()) {
        QVERIFY(m_harness->service.setFault(rawAnswer("/Session/RequestSession", status, answer)));
    }
    const auto outcome = QCoro::waitFor(m_harness->repository()->login(user, password, showError));
    QCOMPARE(int(outcome.kind), expected);
    if (sessionId == "*") {
        QVERIFY(!outcome.sessionId.isEmpty());
    } else {
        QCOMPARE(outcome.sessionId, sessionId);
    }
    // Every Failed outcome carries the fixed error "Authentication Error", whatever the toast
    // says.
    if (outcome.kind == LoginOutcome::Kind::Failed) {
        QCOMPARE(outcome.error, QString("Authentication Error"));
    }
    const auto messages = m_harness->messages();
    // Exactly one Error toast when one is expected, otherwise no message at all.
    QCOMPARE(messages.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty()) {
        QCOMPARE(messages[0].kind, Kind::Error);
        QCOMPARE(messages[0].text, toast);
    }
}

void RepositorySessionTest::expiredSessionLogsOutOnce()
{
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_harness->service.expireSessions() > 0);

    auto repository = m_harness->repository();
    // The check still reports the connection as up, but records the session check as false.
    QVERIFY(QCoro::waitFor(repository->checkConnection()));
    QCOMPARE(repository->session().lastSessionCheck(), false);
    // Logging out completes after checkConnection returns, so the state is polled for up to 10 s
    // until it reaches 2.
    QTRY_COMPARE_WITH_TIMEOUT(m_harness->sessionState(), 2, 10000);

    const auto messages = m_harness->messages();
    // Exactly one Info message, so the expiry logs the reader out once.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Info);
    QCOMPARE(messages[0].text, QString("Sitzung ist abgelaufen. Sie wurden abgemeldet."));

    auto& prefs = *m_harness->prefs;
    // The session id is left as an empty string, while token and user data are removed.
    QCOMPARE(prefs.string(PrefKey::sessionId), QString(""));
    QVERIFY(!prefs.contains(PrefKey::token));
    QVERIFY(!prefs.contains(PrefKey::userData));
    // Not asked to remember the login, it left with the session.
    QVERIFY(!prefs.contains(PrefKey::loginname));
}

void RepositorySessionTest::serviceTroubleKeepsTheSession_data()
{
    QTest::addColumn<ServiceFault>("fault");

    const QString check = "/Session/CheckSession";
    ServiceFault unavailable;
    unavailable.path = check;
    unavailable.kind = ServiceFault::Kind::Status;
    unavailable.status = 503;
    ServiceFault maintenance;
    maintenance.path = check;
    maintenance.kind = ServiceFault::Kind::Html;
    ServiceFault dropped;
    dropped.path = check;
    dropped.kind = ServiceFault::Kind::Drop;

    QTest::newRow("503") << unavailable;
    QTest::newRow("500 with a refusing envelope")
        << rawAnswer(check, 500, R"({"bSuccess": false, "sMessage": "Check Session failed"})");
    QTest::newRow("maintenance page") << maintenance;
    QTest::newRow("proxy's JSON") << rawAnswer(check, 200, R"({"error": "upstream timed out"})");
    QTest::newRow("flag as text") << rawAnswer(check, 200, R"({"bSuccess": "false"})");
    QTest::newRow("connection dropped") << dropped;
}

// Each fault hits only /Session/CheckSession after login, and recorded requests are cleared so the
// check below sees only this run.
void RepositorySessionTest::serviceTroubleKeepsTheSession()
{
    // Only the service's own no ends the session; anything else says nothing of it.
    QFETCH(ServiceFault, fault);
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_harness->service.setFault(fault));
    QVERIFY(m_harness->service.clearRequests());

    auto repository = m_harness->repository();
    QVERIFY(QCoro::waitFor(repository->checkConnection()));
    // The recorded check may be true or unknown but never false, so no logout is started.
    QVERIFY(repository->session().lastSessionCheck() != false);
    QVERIFY(m_harness->messages().isEmpty());
    // State stays 1 and the token stays stored, with no message and no /Session/DeleteSession
    // request.
    QCOMPARE(m_harness->sessionState(), 1);
    QVERIFY(m_harness->prefs->contains(PrefKey::token));
    QCOMPARE(m_harness->requestsTo("/Session/DeleteSession").size(), std::size_t(0));
}

void RepositorySessionTest::unreachableServiceCountsAsPassedCheck()
{
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // The fake service is stopped after login, so the check gets no answer at all.
    m_harness->service.stop();
    auto repository = m_harness->repository();
    QVERIFY(QCoro::waitFor(repository->checkConnection()));
    // The check still passes, with the session result left empty rather than true or false.
    QVERIFY(!repository->session().lastSessionCheck().has_value());
    QVERIFY(m_harness->messages().isEmpty());
}

void RepositorySessionTest::offlineSendsNothing()
{
    m_harness->connectivity.connected = false;
    QVERIFY(m_harness->service.clearRequests());
    // Offline the check fails at once and no request to /Session is recorded.
    QVERIFY(!QCoro::waitFor(m_harness->repository()->checkConnection()));
    QCOMPARE(m_harness->requestsTo("/Session").size(), std::size_t(0));
}

void RepositorySessionTest::minVersion()
{
    const auto live = QCoro::waitFor(m_harness->repository()->getMinVersion());
    // First the real service answers; then a 500 yields a value of 0; then a stopped service
    // yields an error.
    QVERIFY(live.ok());
    ServiceFault fault;
    fault.path = "/app/MinVersion";
    fault.kind = ServiceFault::Kind::Status;
    fault.status = 500;
    QVERIFY(m_harness->service.setFault(fault));
    QCOMPARE(QCoro::waitFor(m_harness->repository()->getMinVersion()).value, qint64(0));
    m_harness->service.stop();
    QVERIFY(!QCoro::waitFor(m_harness->repository()->getMinVersion()).ok());
}

void RepositorySessionTest::minVersionMustBeAnInteger_data()
{
    // An empty value sends an envelope with no MinVersion at all.
    QTest::addColumn<QByteArray>("value");  // empty: no "MinVersion"
    QTest::addColumn<QVariant>("expected"); // invalid: a decoding error

    QTest::newRow("integer") << QByteArray("12") << QVariant(qint64(12));
    // The largest qint64 is accepted and one more is rejected, so the value must fit a signed
    // 64-bit integer.
    QTest::newRow("largest 64 bits")
        << QByteArray("9223372036854775807") << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("beyond 63 bits") << QByteArray("9223372036854775808") << QVariant();
    QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << QVariant();
    QTest::newRow("1e300") << QByteArray("1e300") << QVariant();
    QTest::newRow("-1e300") << QByteArray("-1e300") << QVariant();
    // Only JSON integers count: a whole real, a fraction, a string, null or huge exponents are all
    // decoding errors.
    QTest::newRow("whole real") << QByteArray("12.0") << QVariant();
    QTest::newRow("fraction") << QByteArray("3.5") << QVariant();
    QTest::newRow("text") << QByteArray(R"("12")") << QVariant();
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("absent") << QByteArray() << QVariant();
}

void RepositorySessionTest::minVersionMustBeAnInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(QVariant, expected);
    // Builds the envelope around the raw value, or leaves MinVersion out when the row's value is
    // empty.
    const QByteArray answer = value.isEmpty() ? QByteArray(R"({"bSuccess":true})")
                                              : R"({"bSuccess":true,"MinVersion":)" + value + "}";
    QVERIFY(m_harness->service.setFault(rawAnswer("/app/MinVersion", 200, answer)));
    const auto minimum = QCoro::waitFor(m_harness->repository()->getMinVersion());
    if (expected.isValid()) {
        // A valid expectation must come back as exactly that value.
        QCOMPARE(minimum.value, std::optional(expected.toLongLong()));
    } else {
        // On an expected failure, any value that was wrongly decoded is printed, and the error
        // text must name MinVersion.
        QVERIFY2(!minimum.ok(), qPrintable(QString::number(minimum.value.value_or(0))));
        QVERIFY(minimum.error.contains("MinVersion"));
    }
}

void RepositorySessionTest::accountOnlineThenOffline()
{
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    const auto online = QCoro::waitFor(m_harness->repository()->getAccountInfo());
    QVERIFY2(online.ok(), qPrintable(online.error));
    // The demo reader's account is allowed to take readings.
    QCOMPARE(online.value->kannAblesen, true);
    m_harness->connectivity.connected = false;
    // Offline the account info is still returned, with the same name and first name as the online
    // answer.
    const auto offline = QCoro::waitFor(m_harness->repository()->getAccountInfo());
    QVERIFY(offline.ok());
    QCOMPARE(offline.value->name, online.value->name);
    QCOMPARE(offline.value->vorname, online.value->vorname);
}

QTEST_GUILESS_MAIN(RepositorySessionTest)
#include "tst_repository_session.moc"
