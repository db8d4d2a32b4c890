/*
 * Exercises the service's write paths. It covers saving readings as an upsert per meter and date,
 * deleting a reading by posting -1, the separate endpoint for property meters, refused writes that
 * must leave the stored readings untouched, the takeover of a property's readings, file uploads
 * through /vBox/Upload and persistence across a restart. init opens a fresh reader session before
 * each test function. The private helpers call, save and meterRecord add that session to each
 * request and read meter records back. Results are checked both through the HTTP answers and
 * through the service's control accessors readings(), takeOvers() and uploads().
 */
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QDate>
#include <QFile>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Formats a date with a zero-padded day and month and a four-digit year, the only form the service
// accepts, as the refused row with the unpadded date shows.
std::string text(const QDate& date)
{
    return date.toString("dd.MM.yyyy").toStdString();
}

// value is Json, so callers can send an integer, a float, -1 or, to provoke a refusal, a string.
// lsNr defaults to property 1001.
Json post(const char* meter, const std::string& date, Json value, const char* lsNr = "1001")
{
    return {{"LSNr", lsNr},
            {"IdentZaehler", meter},
            {"Zaehlerwert", {{"Datum", date}, {"Wert", std::move(value)}}},
            {"IsZaehler", true}};
}

} // namespace

class TestServiceWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString())); }

    // Runs before every test function, so each one starts with its own reader session.
    // storedReadingsSurviveRestart depends on this, because its restart drops all sessions.
    void init()
    {
        m_session = m_service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(!m_session.isEmpty());
    }

    // Three posts for one meter and day must leave exactly one more reading, holding the last
    // value. Index 0 of readings() and of the listed values is the newest entry, which is today's.
    void saveIsAnUpsertPerMeterAndDate()
    {
        const char* meter = "Z-1001-02-01";
        const std::string today = text(QDate::currentDate());
        const std::size_t before = m_service.readings(meter).size();

        QCOMPARE(save(post(meter, today, 12.5))["bSuccess"], Json(true));
        QCOMPARE(save(post(meter, today, 13))["bSuccess"], Json(true));
        // Repeating the identical post must also succeed and must not add a second entry.
        QCOMPARE(save(post(meter, today, 13))["bSuccess"], Json(true)); // a resent post

        const Json stored = m_service.readings(meter);
        QCOMPARE(stored.size(), before + 1);
        QCOMPARE(stored[0]["date"], Json(today));
        QCOMPARE(stored[0]["value"], Json(13.0));

        const Json listed =
            call("/Verbrauch/ListeZaehlerwert", {{"LSNr", "1001"}, {"IdentZaehler", meter}});
        QCOMPARE(listed["Zaehlerwert"][0], (Json{{"Datum", today}, {"Wert", 13.0}}));
        // nlohmann compares an integer and a float as equal when their values match, so the
        // QCOMPARE against 13.0 alone would pass even for an integer 13. This check ensures the
        // listing returns a real number.
        QVERIFY(listed["Zaehlerwert"][0]["Wert"].is_number_float());
        QCOMPARE(meterRecord(meter)["LetzterZaehlerWert"], Json(13.0));
        QCOMPARE(meterRecord(meter)["AblesungLetzte"], Json(today));
    }

    // -1 deletes whether it arrives as an integer or as a real number.
    void minusOneDeletes_data()
    {
        QTest::addColumn<Json>("minusOne");
        QTest::newRow("integer") << Json(-1);
        QTest::newRow("real") << Json(-1.0);
    }

    // Saves 77.25 for yesterday, then deletes it with -1. The newest stored reading, and with it
    // the meter record's last value and date, must return to what they were before the save.
    void minusOneDeletes()
    {
        QFETCH(Json, minusOne);
        const char* meter = "Z-1001-03-01";
        const std::string day = text(QDate::currentDate().addDays(-1));
        // Taken before any write, so it is the newest reading this test must restore.
        const Json newestBefore = m_service.readings(meter)[0];

        QCOMPARE(save(post(meter, day, 77.25))["bSuccess"], Json(true));
        QCOMPARE(meterRecord(meter)["LetzterZaehlerWert"], Json(77.25));

        const Json deleted = save(post(meter, day, minusOne));
        QCOMPARE(deleted["bSuccess"], Json(true));
        QCOMPARE(m_service.readings(meter)[0], newestBefore);
        // The meter follows the reading that is now the newest.
        QCOMPARE(meterRecord(meter)["LetzterZaehlerWert"], newestBefore["value"]);
        QCOMPARE(meterRecord(meter)["AblesungLetzte"], newestBefore["date"]);
        // Deleting again, as a resent post would, changes nothing and succeeds.
        QCOMPARE(save(post(meter, day, minusOne))["bSuccess"], Json(true));
        QCOMPARE(m_service.readings(meter)[0], newestBefore);
    }

    // A property meter is saved with IsZaehler false at SpeichernZaehlerLSwert and appears at the
    // top of its readings.
    void propertyMeterSavesOnItsOwnEndpoint()
    {
        const std::string today = text(QDate::currentDate());
        Json body = post(DemoAccounts::propertyMeterOf1001, today, 321.5);
        body["IsZaehler"] = false;
        QCOMPARE(call("/Verbrauch/SpeichernZaehlerLSwert", body)["bSuccess"], Json(true));
        QCOMPARE(m_service.readings(DemoAccounts::propertyMeterOf1001)[0]["value"], Json(321.5));
    }

    // Each row gives the user, the path, the body, the expected status and the start of the
    // expected message. Refusals on rights, dates, values and meters are answered with 200 and
    // bSuccess false. A value sent as text, or a body without Zaehlerwert, is refused with 400.
    void refused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("messageStart");

        using namespace DemoAccounts;
        const QString flatSave = "/Verbrauch/SpeichernZaehlerwert";
        const char* meter = "Z-1003-01-01";
        const std::string today = text(QDate::currentDate());
        auto row = [&](const char* name, const Account& who, const QString& path, const Json& body,
                       int status, const char* message) {
            QTest::newRow(name) << who.login << who.password << path << body << status << message;
        };
        row("no reading rights", noRights, flatSave, post(meter, today, 5, "1003"), 200,
            "Keine Berechtigung zum Ablesen");
        row("tenant", tenant, flatSave, post(meter, today, 5, "1003"), 200,
            "Keine Berechtigung zum Ablesen");
        row("before the valid period", reader, flatSave,
            post(meter, text(QDate::currentDate().addYears(-1)), 5, "1003"), 200,
            "Datum außerhalb des gültigen Zeitraums");
        // The last day of the previous year falls in a closed period, so deleting there is refused
        // with a message other than the one for a date before the valid period.
        row("deleting a reading of a closed period", reader, flatSave,
            post(meter, text(QDate(QDate::currentDate().year() - 1, 12, 31)), -1, "1003"), 200,
            "Zählerwerte außerhalb des gültigen Zeitraums");
        row("date not dd.MM.yyyy", reader, flatSave, post(meter, "1.2.2026", 5, "1003"), 200,
            "Ungültiges Datum");
        row("negative value", reader, flatSave, post(meter, today, -5, "1003"), 200,
            "Ungültiger Zählerwert");
        // The meter belongs to property 1003, so it is not found under 1001.
        row("meter not in that property", reader, flatSave, post(meter, today, 5, "1001"), 200,
            "Zähler nicht gefunden");
        row("property meter at the flat endpoint", reader, flatSave,
            post(propertyMeterOf1001, today, 5, "1001"), 200, "Zähler nicht gefunden");
        row("value as text", reader, flatSave, post(meter, today, "5", "1003"), 400,
            "Ungültige Anfrage");
        Json noReading = post(meter, today, 5, "1003");
        noReading.erase("Zaehlerwert");
        row("no reading", reader, flatSave, noReading, 400, "Ungültige Anfrage");
    }

    // Logs in as the row's user and adds that user's Loginname and SessionId to the body. It
    // snapshots all readings, then checks the status, bSuccess false and the message prefix.
    // Comparing only the prefix lets the service append details. The final comparison proves that
    // a refused write stores nothing.
    void refused()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, path);
        QFETCH(Json, body);
        QFETCH(int, status);
        QFETCH(QString, messageStart);

        const QString id = m_service.login(login, password);
        QVERIFY(!id.isEmpty());
        body["Loginname"] = login.toStdString();
        body["SessionId"] = id.toStdString();
        const Json before = m_service.readings();
        const HttpResult answer = m_service.http().postJson(path, body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.json["bSuccess"], Json(false));
        const QString message = QString::fromStdString(answer.json["sMessage"].get<std::string>());
        QVERIFY2(message.startsWith(messageStart), qPrintable(message));
        QCOMPARE(m_service.readings(), before);
    }

    // Saves one reading for property 1004. Modus 2 is refused; Modus 1 takes over that one reading
    // and marks it takenOver. A second Modus 1 finds nothing left and reports 0. The log holds
    // only the two Modus 1 calls, in order, so the refused Modus 2 leaves no entry. A tenant is
    // refused for property 1003.
    void takeOver()
    {
        const std::string today = text(QDate::currentDate());
        QCOMPARE(save(post("Z-1004-01-01", today, 50.5, "1004"))["bSuccess"], Json(true));
        auto takeOver = [&](Json modus) {
            return call("/Verbrauch/UebernahmeZaehlerwerte",
                        {{"LSNr", "1004"}, {"Modus", std::move(modus)}});
        };

        QCOMPARE(takeOver(2)["bSuccess"], Json(false));
        const Json first = takeOver(1);
        QCOMPARE(first["bSuccess"], Json(true));
        QCOMPARE(first["iValue"], Json(1));
        QCOMPARE(m_service.readings("Z-1004-01-01")[0]["takenOver"], Json(true));
        QCOMPARE(takeOver(1)["iValue"], Json(0));
        const Json log = m_service.takeOvers();
        // No other test function here calls the takeover endpoint, so this service's log holds
        // only these calls.
        QCOMPARE(log.size(), std::size_t(2));
        QCOMPARE(log[0]["property"], Json("1004"));
        QCOMPARE(log[0]["readings"], Json(1));
        QCOMPARE(log[1]["readings"], Json(0));

        const QString tenant =
            m_service.login(DemoAccounts::tenant.login, DemoAccounts::tenant.password);
        const Json refused = m_service.http()
                                 .postJson("/Verbrauch/UebernahmeZaehlerwerte",
                                           {{"Loginname", DemoAccounts::tenant.login},
                                            {"SessionId", tenant.toStdString()},
                                            {"LSNr", "1003"},
                                            {"Modus", 1}})
                                 .json;
        QCOMPARE(refused["bSuccess"], Json(false));
    }

    // credentials is appended to /vBox/Upload/ as the user, a slash and the percent-encoded
    // password. A wrong, unencoded or missing password is answered with 500, and an empty file
    // with 400.
    void upload_data()
    {
        QTest::addColumn<QString>("credentials"); // path after /vBox/Upload/, as sent
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");

        const QString user = DemoAccounts::dataPointUser;
        const QString encoded =
            QString::fromLatin1(QUrl::toPercentEncoding(DemoAccounts::dataPointPassword));
        QTest::newRow("stored") << user + "/" + encoded << QByteArray("Nr;Wert\n1;12,5\n") << 200;
        QTest::newRow("wrong password") << user + "/falsch" << QByteArray("x") << 500;
        // Unencoded, "#" starts a fragment and the password never reaches the service.
        QTest::newRow("password not encoded")
            << user + "/" + DemoAccounts::dataPointPassword << QByteArray("x") << 500;
        QTest::newRow("no password") << user << QByteArray("x") << 500;
        QTest::newRow("empty file") << user + "/" + encoded << QByteArray() << 400;
    }

    // bSuccess must match a 200 status, and sMessage must be non-empty in every case. The upload
    // log grows by one entry only for a stored file. That file must then hold exactly the sent
    // bytes and lie inside the service's data directory.
    void upload()
    {
        QFETCH(QString, credentials);
        QFETCH(QByteArray, content);
        QFETCH(int, status);

        const std::size_t before = m_service.uploads().size();
        const HttpResult answer = m_service.http().post("/vBox/Upload/" + credentials, content,
                                                        "application/octet-stream");
        QCOMPARE(answer.status, status);
        QVERIFY(answer.isJson());
        QCOMPARE(answer.json["bSuccess"], Json(status == 200));
        QVERIFY(!answer.json["sMessage"].get<std::string>().empty());

        const Json uploads = m_service.uploads();
        QCOMPARE(uploads.size(), before + (status == 200 ? 1 : 0));
        if (status != 200)
            return;
        QFile stored(QString::fromStdString(uploads.back()["file"].get<std::string>()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), content);
        QVERIFY(stored.fileName().startsWith(m_service.dataDir()));
    }

    // Readings saved before restart() must all be there afterwards. The CheckSession body gets
    // Login because that endpoint reads Login. call still sends the old m_session, which the
    // restart has dropped.
    void storedReadingsSurviveRestart()
    {
        const std::string today = text(QDate::currentDate());
        QCOMPARE(save(post("Z-1005-01-01", today, 99.125, "1005"))["bSuccess"], Json(true));
        const Json before = m_service.readings();
        QVERIFY(m_service.restart());
        QCOMPARE(m_service.readings(), before);
        // Sessions live in memory only.
        QCOMPARE(call("/Session/CheckSession", {{"Login", DemoAccounts::reader.login}})["bSuccess"],
                 Json(false));
    }

private:
    // Starts from the reader's Loginname and the current m_session, then merges extra through
    // update, so keys in extra override these two. Only the answer's JSON is returned.
    Json call(const QString& path, const Json& extra)
    {
        Json body = {{"Loginname", DemoAccounts::reader.login},
                     {"SessionId", m_session.toStdString()}};
        body.update(extra);
        return m_service.http().postJson(path, body).json;
    }

    Json save(const Json& post) { return call("/Verbrauch/SpeichernZaehlerwert", post); }

    // Derives the property number and the flat ident from the meter ident. For "Z-1001-02-01",
    // section('-', 1, 1) is "1001" and section('-', 1, 2) is "1001-02", so the flat becomes
    // "W-1001-02". Returns the listed meter whose Ident matches, or JSON null if none does, so a
    // caller's comparison then fails.
    Json meterRecord(const QString& ident)
    {
        const QString flat = "W-" + ident.section('-', 1, 2);
        const Json meters =
            call("/Zaehler/Liste", {{"LSNr", ident.section('-', 1, 1).toStdString()},
                                    {"IdentWohnung", flat.toStdString()}})["Zaehler"];
        for (const Json& m : meters) {
            if (m["Ident"] == ident.toStdString())
                return m;
        }
        return nullptr;
    }

    ReferenceService m_service;
    // Replaced by init before each test function.
    QString m_session;
};

QTEST_GUILESS_MAIN(TestServiceWrites)
#include "tst_service_writes.moc"
