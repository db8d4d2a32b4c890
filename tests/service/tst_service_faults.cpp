/*
 * Tests the reference service's fault injection and request journal over real HTTP. initTestCase
 * logs in once as the demo reader and keeps the session, which body() adds to every call. cleanup
 * clears the faults after each test, so one test's fault cannot reach the next. Faults are set for
 * a path, a prefix or "*" through setFault, or posted as JSON to /__faults with the control token.
 * They change how matching requests are answered: by status, non-JSON text, HTML, refusal,
 * oversized or raw bodies, a dropped connection or a delay. The journal tests check that passwords
 * and session ids are masked.
 */
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QDate>
#include <QTest>

using Json = nlohmann::ordered_json;
using Kind = ServiceFault::Kind;
// Registers ServiceFault so it can serve as a QTest data column.
Q_DECLARE_METATYPE(ServiceFault)

class TestServiceFaults : public QObject
{
    Q_OBJECT

private slots:
    // Runs once. If the service failed to start, its error string is shown. The session is shared
    // by all tests.
    void initTestCase()
    {
        QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString()));
        m_session = m_service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(!m_session.isEmpty());
    }

    void cleanup() { QVERIFY(m_service.clearFaults()); }

    // Each row sets one fault on /LS/Liste. Only the keys listed in expected are compared, so
    // extra keys in the answer pass.
    void answerKinds_data()
    {
        QTest::addColumn<ServiceFault>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<Json>("expected"); // discarded: the body is not JSON

        const Json notJson = Json::value_t::discarded;
        auto fault = [](Kind kind) {
            ServiceFault f;
            f.path = "/LS/Liste";
            f.kind = kind;
            return f;
        };
        QTest::newRow("status") << fault(Kind::Status) << 500 << QByteArray("application/json")
                                << Json{{"bSuccess", false}};
        // A status fault with its own status and body sends that text as text/plain instead of the
        // default JSON failure.
        ServiceFault unavailable = fault(Kind::Status);
        unavailable.status = 503;
        unavailable.body = "Service Unavailable";
        QTest::newRow("status with a text body")
            << unavailable << 503 << QByteArray("text/plain") << notJson;
        QTest::newRow("not JSON") << fault(Kind::NotJson) << 200 << QByteArray("text/plain")
                                  << notJson;
        QTest::newRow("HTML page")
            << fault(Kind::Html) << 200 << QByteArray("text/html") << notJson;
        ServiceFault refuse = fault(Kind::Refuse);
        refuse.message = "Wartung";
        QTest::newRow("refused") << refuse << 200 << QByteArray("application/json")
                                 << Json{{"bSuccess", false}, {"sMessage", "Wartung"}};
        QTest::newRow("too long") << fault(Kind::TooLong) << 200 << QByteArray("application/json")
                                  << Json{{"bSuccess", false}, {"iValue", -10}};
        // Raw sends the given body as it stands, with a JSON content type.
        ServiceFault wrongTypes = fault(Kind::Raw);
        wrongTypes.body = R"({"bSuccess":true,"LS":[{"Nr":4711}]})";
        QTest::newRow("raw body with wrong types")
            << wrongTypes << 200 << QByteArray("application/json")
            << Json{{"bSuccess", true}, {"LS", {{{"Nr", 4711}}}}};
    }

    // isJson must agree with whether expected is discarded. The loop compares keys only while the
    // answer is JSON.
    void answerKinds()
    {
        QFETCH(ServiceFault, fault);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(Json, expected);

        QVERIFY(m_service.setFault(fault));
        const HttpResult answer = list();
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.contentType.startsWith(contentType), answer.contentType.constData());
        QCOMPARE(answer.isJson(), !expected.is_discarded());
        for (auto it = expected.begin(); answer.isJson() && it != expected.end(); ++it)
            QCOMPARE(answer.json[it.key()], it.value());
    }

    // A 24 MiB body (25165824 bytes) arrives whole and parses as JSON, yet holds no LS list.
    void hugeAnswer()
    {
        ServiceFault fault{"/LS/Liste", Kind::Huge};
        fault.size = 24 * 1024 * 1024;
        QVERIFY(m_service.setFault(fault));
        const HttpResult answer = list();
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body.size(), fault.size);
        QVERIFY(answer.isJson());
        QVERIFY(!answer.json.contains("LS"));
    }

    // With count 2 the fault answers only the next two matching requests. The third gets the real
    // answer.
    void countLimitsTheFault()
    {
        ServiceFault fault{"/LS/Liste", Kind::Status};
        fault.count = 2;
        QVERIFY(m_service.setFault(fault));
        QCOMPARE(list().status, 500);
        QCOMPARE(list().status, 500);
        QCOMPARE(list().json["bSuccess"], Json(true));
    }

    // A fault on one path leaves other paths alone. "*" covers every path, but /Wohnung/Liste
    // still gets its status 500 while /LS/Liste falls under "*". clearFaults removes all of these
    // faults.
    void pathMatching()
    {
        QVERIFY(m_service.setFault({"/Wohnung/Liste", Kind::Status}));
        QCOMPARE(list().status, 200); // another path is untouched
        QVERIFY(m_service.setFault({"*", Kind::NotJson}));
        QVERIFY(!list().isJson());
        QCOMPARE(call("/Wohnung/Liste", {{"LSNr", "1001"}}).status, 500); // its own fault wins
        // A prefix covers the upload path with its credentials.
        QVERIFY(m_service.setFault({"/vBox/Upload", Kind::Html}));
        const HttpResult upload =
            m_service.http().post("/vBox/Upload/a/b", "x", "application/octet-stream");
        QVERIFY(upload.contentType.startsWith("text/html"));
        QVERIFY(m_service.clearFaults());
        QVERIFY(list().isJson());
    }

    // Drop closes the connection: the result has status 0 and a network error, and is not counted
    // as a timeout.
    void dropClosesWithoutAnswer()
    {
        QVERIFY(m_service.setFault({"/LS/Liste", Kind::Drop}));
        const HttpResult answer = list();
        QCOMPARE(answer.status, 0);
        QVERIFY(answer.error != QNetworkReply::NoError);
        QVERIFY(!answer.timedOut);
    }

    // process decides whether the service handles the request before it applies the fault.
    void processedBeforeTheFault_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("process");
        QTest::newRow("dropped, not stored") << int(Kind::Drop) << false;
        QTest::newRow("dropped after storing") << int(Kind::Drop) << true;
        QTest::newRow("status 500 after storing") << int(Kind::Status) << true;
    }

    void processedBeforeTheFault()
    {
        QFETCH(int, kind);
        QFETCH(bool, process);

        // A reading is stored (or not) although the client sees a failure: the in-flight case.
        static int day = 0;
        const std::string date =
            QDate::currentDate().addDays(-(++day)).toString("dd.MM.yyyy").toStdString();
        ServiceFault fault{"/Verbrauch/SpeichernZaehlerwert", Kind(kind)};
        fault.process = process;
        QVERIFY(m_service.setFault(fault));
        const HttpResult answer = call("/Verbrauch/SpeichernZaehlerwert",
                                       {{"LSNr", "1001"},
                                        {"IdentZaehler", DemoAccounts::meterOf1001},
                                        {"Zaehlerwert", {{"Datum", date}, {"Wert", 300.5}}},
                                        {"IsZaehler", true}});
        QVERIFY(answer.status != 200);
        const Json stored = m_service.readings(DemoAccounts::meterOf1001);
        // found is true only if a reading with this row's date exists for the meter.
        const bool found = std::any_of(stored.begin(), stored.end(),
                                       [&](const Json& r) { return r["date"] == date; });
        QCOMPARE(found, process);
    }

    // A 300 ms delay still delivers the full answer. A 5000 ms delay outlasts a separate client's
    // 500 ms timeout, which reports timedOut and status 0.
    void delayAnswersLate()
    {
        ServiceFault fault{"/LS/Liste", Kind::Delay};
        fault.delayMs = 300;
        QVERIFY(m_service.setFault(fault));
        const HttpResult late = list();
        QCOMPARE(late.json["bSuccess"], Json(true)); // the real answer, late
        QVERIFY(late.json.contains("LS"));

        fault.delayMs = 5000;
        QVERIFY(m_service.setFault(fault));
        HttpExchange impatient(m_service.baseUrl(), std::chrono::milliseconds(500));
        const HttpResult given = impatient.postJson("/LS/Liste", body(Json::object()));
        QVERIFY(given.timedOut);
        QCOMPARE(given.status, 0);
    }

    // Each description is invalid for one reason. The last one pairs a valid fault with one that
    // has no path.
    void badFaultsRefused_data()
    {
        QTest::addColumn<Json>("description");
        QTest::newRow("unknown kind") << Json{{"path", "/LS/Liste"}, {"kind", "explode"}};
        QTest::newRow("no path") << Json{{"kind", "html"}};
        QTest::newRow("control path") << Json{{"path", "/__faults"}, {"kind", "html"}};
        QTest::newRow("delay without time") << Json{{"path", "/LS/Liste"}, {"kind", "delay"}};
        QTest::newRow("raw without body") << Json{{"path", "/LS/Liste"}, {"kind", "raw"}};
        QTest::newRow("status out of range")
            << Json{{"path", "/LS/Liste"}, {"kind", "status"}, {"status", 99}};
        QTest::newRow("one bad in a list")
            << Json{{"faults", {{{"path", "/LS/Liste"}, {"kind", "html"}}, {{"kind", "html"}}}}};
    }

    // The fault is posted with the valid token, so the 400 comes from the description alone.
    void badFaultsRefused()
    {
        QFETCH(Json, description);
        const HttpResult answer = m_service.http().postJson(
            "/__faults", description, {{"X-Control-Token", m_service.controlToken()}});
        QCOMPARE(answer.status, 400);
        QCOMPARE(list().status, 200); // nothing was set, not even the good one of a list
    }

    // A missing or wrong token gives 403 on both control paths, and no fault is set.
    void controlNeedsTheToken()
    {
        const Json description = {{"path", "/LS/Liste"}, {"kind", "html"}};
        QCOMPARE(m_service.http().postJson("/__faults", description).status, 403);
        QCOMPARE(m_service.http()
                     .postJson("/__faults", description, {{"X-Control-Token", "wrong"}})
                     .status,
                 403);
        QCOMPARE(m_service.http().post("/__sessions/expire", {}, "application/json").status, 403);
        QCOMPARE(list().status, 200);
    }

    // Clears the journal, then makes three requests: a login, a list under an HTML fault, and an
    // upload with the percent-encoded data-point password in its path. The password field, the
    // path segment and the fault name are checked, and a known password literal must appear
    // nowhere in the dump.
    void journalMasksPasswords()
    {
        QVERIFY(m_service.clearRequests());
        m_service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(m_service.setFault({"/LS/Liste", Kind::Html}));
        list();
        const QString encoded = QUrl::toPercentEncoding(DemoAccounts::dataPointPassword);
        m_service.http().post("/vBox/Upload/dp1002/" + encoded, "x", "application/octet-stream");

        const Json log = m_service.requests();
        QCOMPARE(log.size(), std::size_t(3));
        QCOMPARE(log[0]["body"]["Passwort"], Json("***"));
        QCOMPARE(log[1]["fault"], Json("html"));
        QCOMPARE(log[1]["body"]["Filter"], Json(""));
        QCOMPARE(log[2]["path"], Json("/vBox/Upload/dp1002/***"));
        QVERIFY(log.dump().find("Ablesen2024") == std::string::npos);
    }

    // Three entries are made: a list call with SessionId, one with the sessionID spelling, and a
    // deeply nested body. Both spellings are masked. The nested body is answered with 400, and its
    // entry keeps a null body, the full size and a masked bodyText of at most 512 characters.
    // Neither the live session nor either literal id appears anywhere.
    void journalMasksSessionIdsAndKeepsUnparsableBodies()
    {
        QVERIFY(m_service.clearRequests());
        list();
        m_service.http().postJson(
            "/LS/Liste",
            {{"Loginname", "ableser"}, {"sessionID", "0123456789abcdef"}, {"Filter", ""}});
        // Nested too deep to be parsed: refused as no JSON object, kept as the start of its text.
        const QByteArray deep =
            "{\"SessionId\":\"fedcba9876543210\",\"x\":" + QByteArray(200000, '[') +
            QByteArray(200000, ']') + "}";
        QCOMPARE(m_service.http().post("/LS/Liste", deep, "application/json").status, 400);

        const Json log = m_service.requests();
        QCOMPARE(log.size(), std::size_t(3));
        QCOMPARE(log[0]["body"]["SessionId"], Json("***"));
        QCOMPARE(log[1]["body"]["sessionID"], Json("***"));
        QCOMPARE(log[2]["body"], Json(nullptr));
        QCOMPARE(log[2]["bodySize"], Json(deep.size()));
        const std::string text = log[2]["bodyText"].get<std::string>();
        QCOMPARE(text.substr(0, 24), std::string(R"({"SessionId":"***","x":[)"));
        QVERIFY(text.size() <= 512);
        QVERIFY(log.dump().find(m_session.toStdString()) == std::string::npos);
        QVERIFY(log.dump().find("fedcba9876543210") == std::string::npos);
        QVERIFY(log.dump().find("0123456789abcdef") == std::string::npos);
    }

private:
    // Merges extra into the login and session. update replaces any key that extra also has.
    Json body(const Json& extra)
    {
        Json b = {{"Loginname", DemoAccounts::reader.login},
                  {"SessionId", m_session.toStdString()}};
        b.update(extra);
        return b;
    }
    HttpResult call(const QString& path, const Json& extra)
    {
        return m_service.http().postJson(path, body(extra));
    }
    // Lists with an empty filter. Many tests use its status to tell whether a fault is active on
    // /LS/Liste.
    HttpResult list() { return call("/LS/Liste", {{"Filter", ""}}); }

    // Member of the test object, so one service instance serves every test in the class.
    ReferenceService m_service;
    QString m_session;
};

QTEST_GUILESS_MAIN(TestServiceFaults)
#include "tst_service_faults.moc"
