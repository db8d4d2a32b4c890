/*
 * Exercises the service's session handling over HTTP. It covers login through
 * /Session/RequestSession, checking and deleting a session, throttling of PIN guesses, refusal of
 * an unknown session on each guarded path, expiry by the control call and by idle time, the
 * MinVersion endpoint and the account object from /Login/Objekt. One ReferenceService member is
 * shared by all test functions, and initTestCase checks that it is running. Tests that need other
 * start options, or whose failures must not affect the shared instance, build their own service.
 * Answers are compared as ordered JSON through the bSuccess, sValue, iValue and sMessage fields.
 */
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QRegularExpression>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Exact sMessage the service returns when a session is not known; several tests compare against it
// with QCOMPARE, so a change of wording breaks them all.
const char* const noSession = "Check Session failed: No Session";

// The password is Json, so rows can send a string, an empty string or nullptr, which becomes JSON
// null. The id defaults to the demo application id, and only rows that test the Id pass another
// one.
Json loginBody(const char* login, Json password, const char* id = DemoAccounts::applicationId)
{
    return {{"Id", id}, {"Login", login}, {"Passwort", std::move(password)}};
}

} // namespace

class TestServiceSession : public QObject
{
    Q_OBJECT

private slots:
    // Stops the run at once with the service's own error text, so that a service that failed to
    // start is not reported as many unrelated test failures.
    void initTestCase() { QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString())); }

    // status is the expected HTTP status and success the expected bSuccess. Every credential
    // problem, including a missing Login, is answered with 200 and bSuccess false. Only a wrong or
    // missing Id yields 401.
    void requestSession_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");

        using namespace DemoAccounts;
        QTest::newRow("reader") << loginBody(reader.login, reader.password) << 200 << true;
        // The reader's password with the login in upper case still succeeds, so logins are matched
        // without regard to case.
        QTest::newRow("login in other case")
            << loginBody("ABLESER", reader.password) << 200 << true;
        // The PIN account logs in with an empty or a null password, and its login is also matched
        // without case.
        QTest::newRow("PIN, empty password") << loginBody(pin.login, "") << 200 << true;
        QTest::newRow("PIN, null password") << loginBody(pin.login, nullptr) << 200 << true;
        QTest::newRow("PIN in lower case") << loginBody("k7m2q", "") << 200 << true;
        // A non-empty password makes this row fail, even though the login is the PIN.
        QTest::newRow("PIN with a password") << loginBody(pin.login, "K7M2Q") << 200 << false;
        QTest::newRow("unknown PIN") << loginBody("AAAAA", "") << 200 << false;
        QTest::newRow("wrong password") << loginBody(reader.login, "Ablesen2023!") << 200 << false;
        // Accounts with a password may not log in with an empty one; only PIN logins accept that.
        QTest::newRow("empty password") << loginBody(reader.login, "") << 200 << false;
        QTest::newRow("unknown login") << loginBody("niemand", "x") << 200 << false;
        QTest::newRow("no login") << Json{{"Id", applicationId}, {"Passwort", "x"}} << 200 << false;
        QTest::newRow("wrong Id") << loginBody(reader.login, reader.password,
                                               "00000000000000000000000000000000")
                                  << 401 << false;
        QTest::newRow("no Id") << Json{{"Login", reader.login}, {"Passwort", reader.password}}
                               << 401 << false;
    }

    // Every answer, success or failure, must carry the same field shape: bSuccess boolean, sValue
    // string and iValue integer. On success sValue is the session id, exactly 32 lowercase hex
    // characters. On failure sValue is empty and sMessage explains the refusal.
    void requestSession()
    {
        QFETCH(Json, body);
        QFETCH(int, status);
        QFETCH(bool, success);

        const HttpResult answer = m_service.http().postJson("/Session/RequestSession", body);
        QCOMPARE(answer.status, status);
        QVERIFY(answer.isJson());
        QVERIFY(answer.json["bSuccess"].is_boolean());
        QCOMPARE(answer.json["bSuccess"].get<bool>(), success);
        QVERIFY(answer.json["sValue"].is_string());
        QVERIFY(answer.json["iValue"].is_number_integer());
        const QString value = QString::fromStdString(answer.json["sValue"].get<std::string>());
        if (success) {
            QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(value).hasMatch());
        } else {
            QVERIFY(value.isEmpty());
            QVERIFY(!answer.json["sMessage"].get<std::string>().empty());
        }
    }

    // Opens a reader session and follows it through check, a check under another login, deletion,
    // a check after deletion and a second deletion.
    void sessionLifecycle()
    {
        using namespace DemoAccounts;
        const QString id = m_service.login(reader.login, reader.password);
        QVERIFY(!id.isEmpty());
        // Captures id by reference. Every call sends the same session id, and only the Login
        // varies.
        auto call = [&](const char* path, const char* login) {
            return m_service.http().postJson(path,
                                             {{"Login", login}, {"SessionId", id.toStdString()}});
        };

        QCOMPARE(call("/Session/CheckSession", reader.login).json["bSuccess"], Json(true));
        // A session belongs to its login; another name does not get in with it.
        QCOMPARE(call("/Session/CheckSession", tenant.login).json["sMessage"], Json(noSession));
        QCOMPARE(call("/Session/DeleteSession", reader.login).json["bSuccess"], Json(true));
        QCOMPARE(call("/Session/CheckSession", reader.login).json["sMessage"], Json(noSession));
        // Deletion cannot be repeated: the second DeleteSession no longer finds the session and
        // answers with the same message as CheckSession.
        QCOMPARE(call("/Session/DeleteSession", reader.login).json["sMessage"], Json(noSession));
    }

    // A session opened by PIN login passes CheckSession when the PIN itself is sent as Login.
    void pinSessionUsesTypedLogin()
    {
        const QString id = m_service.login(DemoAccounts::pin.login, "");
        const HttpResult answer =
            m_service.http().postJson("/Session/CheckSession", {{"Login", DemoAccounts::pin.login},
                                                                {"SessionId", id.toStdString()}});
        QCOMPARE(answer.json["bSuccess"], Json(true));
    }

    // Five failed PIN guesses from one client block further PIN logins, the correct PIN included,
    // with a message naming the wait. A password login by the reader is still accepted afterwards.
    void pinLoginsOfOneClientAreThrottled()
    {
        using namespace DemoAccounts;
        // A service of its own: the failures here must not hold back the other tests.
        ReferenceService service;
        QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
        const auto pinLogin = [&](const char* login) {
            return service.http().postJson("/Session/RequestSession", loginBody(login, ""));
        };
        // Each unknown PIN gets the generic wrong-credentials message, so until the limit is
        // reached a guess cannot be told from any other failed login.
        for (const char* guess : {"AAAAA", "AAAAB", "AAAAC", "AAAAD", "AAAAE"}) {
            QCOMPARE(pinLogin(guess).json["sMessage"],
                     Json("Anmeldung fehlgeschlagen: Benutzername oder Passwort falsch."));
        }
        // Even the right PIN waits now; a login with a password is no PIN login.
        const HttpResult refused = pinLogin(pin.login);
        QCOMPARE(refused.status, 200);
        QCOMPARE(refused.json["bSuccess"], Json(false));
        const QString message = QString::fromStdString(refused.json["sMessage"].get<std::string>());
        // The wait counts down, so 59 is accepted as well as 60 in case a second boundary passes
        // between the last guess and this request. The message is printed if the match fails.
        QVERIFY2(QRegularExpression("^Zu viele fehlgeschlagene PIN-Anmeldungen\\. Bitte in "
                                    "(60|59) s erneut versuchen\\.$")
                     .match(message)
                     .hasMatch(),
                 qPrintable(message));
        QVERIFY(!service.login(reader.login, reader.password).isEmpty());
    }

    // One row for each path that needs a session. bogus carries a well-formed id the service never
    // issued. with() copies bogus and merges the endpoint's own fields into it through update, so
    // the only thing wrong in each body is the session. CheckSession and DeleteSession take Login,
    // while the other endpoints take Loginname.
    void unknownSessionRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");

        const Json bogus = {{"Loginname", DemoAccounts::reader.login},
                            {"SessionId", "0123456789abcdef0123456789abcdef"}};
        auto with = [&](Json extra) {
            Json body = bogus;
            body.update(extra);
            return body;
        };
        QTest::newRow("CheckSession")
            << "/Session/CheckSession"
            << Json{{"Login", DemoAccounts::reader.login}, {"SessionId", "nope"}};
        // Null Login and SessionId must still produce the no-session answer rather than a request
        // error.
        QTest::newRow("CheckSession, null ids")
            << "/Session/CheckSession" << Json{{"Login", nullptr}, {"SessionId", nullptr}};
        QTest::newRow("DeleteSession")
            << "/Session/DeleteSession"
            << Json{{"Login", DemoAccounts::reader.login}, {"SessionId", "nope"}};
        QTest::newRow("Login/Objekt") << "/Login/Objekt" << bogus;
        QTest::newRow("LS/Liste") << "/LS/Liste" << with({{"Filter", ""}});
        QTest::newRow("Wohnung/Liste") << "/Wohnung/Liste" << with({{"LSNr", "1001"}});
        QTest::newRow("Zaehler/Liste") << "/Zaehler/Liste" << with({{"LSNr", "1001"}});
        const Json meter = {{"LSNr", "1001"}, {"IdentZaehler", DemoAccounts::meterOf1001}};
        QTest::newRow("ListeZaehlerwert") << "/Verbrauch/ListeZaehlerwert" << with(meter);
        QTest::newRow("ListeZaehlerLSwert") << "/Verbrauch/ListeZaehlerLSwert" << with(meter);
        QTest::newRow("GueltigerZeitraum") << "/Verbrauch/GueltigerZeitraum" << with(meter);
        QTest::newRow("GueltigerZeitraumLS") << "/Verbrauch/GueltigerZeitraumLS" << with(meter);
        QTest::newRow("LS/GUID") << "/LS/GUID" << with({{"LSNr", "1002"}});
        // The save bodies are complete reading posts, so the refusal can only come from the
        // session check.
        Json save = with(meter);
        save["Zaehlerwert"] = {{"Datum", "01.01.2024"}, {"Wert", 1.5}};
        save["IsZaehler"] = true;
        QTest::newRow("SpeichernZaehlerwert") << "/Verbrauch/SpeichernZaehlerwert" << save;
        QTest::newRow("SpeichernZaehlerLSwert") << "/Verbrauch/SpeichernZaehlerLSwert" << save;
        QTest::newRow("UebernahmeZaehlerwerte")
            << "/Verbrauch/UebernahmeZaehlerwerte" << with({{"LSNr", "1001"}, {"Modus", 1}});
    }

    // Every path must answer with status 200, bSuccess false and exactly the no-session message.
    void unknownSessionRefused()
    {
        QFETCH(QString, path);
        QFETCH(Json, body);

        const HttpResult answer = m_service.http().postJson(path, body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json["bSuccess"], Json(false));
        QCOMPARE(answer.json["sMessage"], Json(noSession));
    }

    // Sessions left open by earlier tests on the shared service may also expire, so only at least
    // one is required. The session opened here must be among them, as the following request shows.
    void expiredByControl()
    {
        const QString id =
            m_service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(m_service.expireSessions() >= 1);
        const HttpResult answer =
            m_service.http().postJson("/Login/Objekt", {{"Loginname", DemoAccounts::reader.login},
                                                        {"SessionId", id.toStdString()}});
        QCOMPARE(answer.json["sMessage"], Json(noSession));
    }

    void expiresWhenIdle()
    {
        // With an idle time of 1 s, the 2.5 s wait below lets the session lapse without any
        // control call.
        ReferenceService shortIdle({"--session-idle", "1"});
        QVERIFY2(shortIdle.isRunning(), qPrintable(shortIdle.errorString()));
        const QString id =
            shortIdle.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(!id.isEmpty());
        QTest::qWait(2500); // longer than the idle time: the point of this test is time passing
        const HttpResult answer = shortIdle.http().postJson(
            "/Session/CheckSession",
            {{"Login", DemoAccounts::reader.login}, {"SessionId", id.toStdString()}});
        QCOMPARE(answer.json["sMessage"], Json(noSession));
    }

    void minVersion()
    {
        // The value given at start must come back unchanged, as an integer, from a plain GET
        // without a session.
        ReferenceService service({"--min-version", "42"});
        QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
        const HttpResult answer = service.http().get("/app/MinVersion");
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json["bSuccess"], Json(true));
        QVERIFY(answer.json["MinVersion"].is_number_integer());
        QCOMPARE(answer.json["MinVersion"].get<int>(), 42);
    }

    // Expected role flags for each demo account. The no-rights account is a reader that may not
    // read, the PIN account has the same flags as the reader, and the admin has every flag except
    // tenant.
    void account_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("mieter");
        QTest::addColumn<bool>("ableser");
        QTest::addColumn<bool>("kannAblesen");
        QTest::addColumn<bool>("admin");

        using namespace DemoAccounts;
        QTest::newRow("reader") << reader.login << reader.password << false << true << true
                                << false;
        QTest::newRow("tenant") << tenant.login << tenant.password << true << false << false
                                << false;
        QTest::newRow("no rights")
            << noRights.login << noRights.password << false << true << false << false;
        QTest::newRow("PIN") << pin.login << pin.password << false << true << true << false;
        QTest::newRow("admin") << admin.login << admin.password << false << true << true << true;
    }

    // Logs the account in, fetches /Login/Objekt with that session and checks the shape of the
    // Login object before comparing the four flags from the row.
    void account()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, mieter);
        QFETCH(bool, ableser);
        QFETCH(bool, kannAblesen);
        QFETCH(bool, admin);

        const QString id = m_service.login(login, password);
        QVERIFY(!id.isEmpty());
        const HttpResult answer = m_service.http().postJson(
            "/Login/Objekt", {{"Loginname", login.toStdString()}, {"SessionId", id.toStdString()}});
        QCOMPARE(answer.json["bSuccess"], Json(true));
        const Json& account = answer.json["Login"];
        QVERIFY(account.is_object());
        for (const char* key : {"Name", "Vorname", "Strasse", "Ort", "PLZ", "Anrede", "EMail",
                                "Telefon", "Fax", "FirmaKuerzel"}) {
            // Each text field must be present, though it may be null. The flag fields below must
            // all be booleans.
            QVERIFY2(account.contains(key), key);
            QVERIFY2(account[key].is_string() || account[key].is_null(), key);
        }
        for (const char* key : {"IstMieter", "IstAbleser", "KannAblesen", "IstAdmin",
                                "IstVerwalter", "IstFirmaAdmin"})
            QVERIFY2(account[key].is_boolean(), key);
        QCOMPARE(account["IstMieter"].get<bool>(), mieter);
        QCOMPARE(account["IstAbleser"].get<bool>(), ableser);
        QCOMPARE(account["KannAblesen"].get<bool>(), kannAblesen);
        QCOMPARE(account["IstAdmin"].get<bool>(), admin);
    }

private:
    // Shared by every test function, so sessions opened by one test are still live in the next.
    ReferenceService m_service;
};

QTEST_GUILESS_MAIN(TestServiceSession)
#include "tst_service_session.moc"
