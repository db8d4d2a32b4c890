/*
 * Tests the reference service's list routes while logged in once as the reader account. For each
 * list, every record must have exactly the described keys with their JSON types. The tests also
 * check the demo data's shape, that readings are ordered newest first and match their meter's
 * summary fields, that foreign or mismatched numbers are refused with fixed messages, and that
 * tenants only see their own property. Further checks cover the admin list refused until filtered,
 * the 1000-property boundary, validity periods, and the path from a property GUID to its data
 * point. call() merges each test's fields into a body that carries the session from initTestCase,
 * so every other slot depends on that login.
 */
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QDate>
#include <QTest>
#include <QUuid>

using Json = nlohmann::ordered_json;
using KeyTypes = QList<QPair<QString, QString>>; // key, "string" / "integer" / "real" / "bool", "?"
                                                 // = may be null
Q_DECLARE_METATYPE(KeyTypes)

namespace {

// `type` is taken by value so chop() does not change the caller's description. A trailing '?' also
// accepts null. An unknown type name never matches, and "real" accepts only floating-point JSON
// numbers, so an integer like 5 fails it.
bool hasType(const Json& value, QString type)
{
    if (type.endsWith(QLatin1Char('?'))) {
        if (value.is_null())
            return true;
        type.chop(1);
    }
    if (type == QLatin1String("string"))
        return value.is_string();
    if (type == QLatin1String("integer"))
        return value.is_number_integer();
    if (type == QLatin1String("real"))
        return value.is_number_float();
    return type == QLatin1String("bool") && value.is_boolean();
}

// The record's keys must be exactly those of the description, each with its JSON type.
QString typeProblem(const Json& record, const KeyTypes& description)
{
    // Equal key counts together with every described key being found mean the record has exactly
    // the described keys, since no description repeats a key. An empty string means no problem was
    // found.
    if (!record.is_object() || record.size() != std::size_t(description.size()))
        return QStringLiteral("keys differ: %1").arg(QString::fromStdString(record.dump()));
    for (const auto& [key, type] : description) {
        const auto it = record.find(key.toStdString());
        if (it == record.end() || !hasType(*it, type))
            return QStringLiteral("%1 is not %2 in %3")
                .arg(key, type, QString::fromStdString(record.dump()));
    }
    return {};
}

// The same key set is expected for flat meters, heat meters and property meters alike.
const KeyTypes meterKeys = {
    {"Alt", "real?"},
    {"Eichjahr", "integer?"},
    {"Ident", "string"},
    {"IdentTyp", "string?"},
    {"IdentWohnung", "string?"},
    {"Import", "bool"},
    {"kWert", "real?"},
    {"LetzterZaehlerWert", "real?"},
    {"Nr", "integer"},
    {"Raum", "string?"},
    {"Typ", "string?"},
    {"ZNr", "string?"},
    {"AblesungLetzte", "string?"},
};

// Expects dd.MM.yyyy; any other text gives an invalid QDate, which compares as earlier than every
// valid date.
QDate date(const Json& text)
{
    return QDate::fromString(QString::fromStdString(text.get<std::string>()), "dd.MM.yyyy");
}

} // namespace

class TestServiceLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString()));
        // The reader's session that call() sends with every request.
        m_session = m_service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
        QVERIFY(!m_session.isEmpty());
    }

    void recordTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("extra");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<KeyTypes>("description");

        using namespace DemoAccounts;
        // `extra` is merged into the request body; listKey names the array to check, which differs
        // per route ("LS", "wohnung", "Zaehler", "ZaehlerLS", "Zaehlerwert").
        QTest::newRow("properties")
            << "/LS/Liste" << Json{{"Filter", ""}} << "LS"
            << KeyTypes{{"AbrBis", "string?"},  {"AbrVon", "string?"}, {"Ident", "string"},
                        {"Nr", "string"},       {"Ort", "string?"},    {"PLZ", "string?"},
                        {"Strasse", "string?"}, {"HatBoxDP", "bool"},  {"HatZaehlerLS", "bool"}};
        const KeyTypes flatKeys = {{"Ident", "string"},         {"Nr", "integer"},
                                   {"Lage", "string?"},         {"Ort", "string?"},
                                   {"PLZ", "string?"},          {"Strasse", "string?"},
                                   {"NutzerAktuell", "string?"}};
        QTest::newRow("flats") << "/Wohnung/Liste" << Json{{"LSNr", "1001"}} << "wohnung"
                               << flatKeys;
        // Property 1004 contains a flat whose position is null, so the "string?" case for Lage is
        // exercised.
        QTest::newRow("flats, one without position")
            << "/Wohnung/Liste" << Json{{"LSNr", "1004"}} << "wohnung" << flatKeys;
        QTest::newRow("flat meters")
            << "/Zaehler/Liste" << Json{{"LSNr", "1001"}, {"IdentWohnung", flatOf1001}} << "Zaehler"
            << meterKeys;
        QTest::newRow("heat meters")
            << "/Zaehler/Liste" << Json{{"LSNr", "1003"}, {"IdentWohnung", "W-1003-02"}}
            << "Zaehler" << meterKeys;
        // Meters of the property itself come under "ZaehlerLS" rather than "Zaehler".
        QTest::newRow("property meters")
            << "/Zaehler/Liste" << Json{{"LSNr", propertyWithOwnMeters}} << "ZaehlerLS"
            << meterKeys;
        const KeyTypes readingKeys = {{"Datum", "string"}, {"Wert", "real"}};
        QTest::newRow("readings") << "/Verbrauch/ListeZaehlerwert"
                                  << Json{{"LSNr", "1001"}, {"IdentZaehler", meterOf1001}}
                                  << "Zaehlerwert" << readingKeys;
        QTest::newRow("property meter readings")
            << "/Verbrauch/ListeZaehlerLSwert"
            << Json{{"LSNr", "1001"}, {"IdentZaehler", propertyMeterOf1001}} << "Zaehlerwert"
            << readingKeys;
    }

    void recordTypes()
    {
        QFETCH(QString, path);
        QFETCH(Json, extra);
        QFETCH(QString, listKey);
        QFETCH(KeyTypes, description);

        const Json answer = call(path, extra);
        QCOMPARE(answer["bSuccess"], Json(true));
        const Json& list = answer[listKey.toStdString()];
        QVERIFY(list.is_array());
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!list.empty());
        for (const Json& record : list) {
            const QString problem = typeProblem(record, description);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void demoShape()
    {
        // The reader sees five properties; each flag is true only on the one demo property named
        // for it.
        const Json properties = call("/LS/Liste", {{"Filter", ""}})["LS"];
        QCOMPARE(properties.size(), std::size_t(5));
        for (const Json& p : properties) {
            QCOMPARE(p["HatZaehlerLS"], Json(p["Nr"] == DemoAccounts::propertyWithOwnMeters));
            QCOMPARE(p["HatBoxDP"], Json(p["Nr"] == DemoAccounts::propertyWithDataPoint));
        }
        // A flat without position, a flat without meters, a property without own meters.
        QCOMPARE(call("/Wohnung/Liste", {{"LSNr", "1004"}})["wohnung"][1]["Lage"], Json(nullptr));
        // Flat W-1004-03 has no meters: the answer is an empty array, not a missing key.
        QCOMPARE(
            call("/Zaehler/Liste", {{"LSNr", "1004"}, {"IdentWohnung", "W-1004-03"}})["Zaehler"],
            Json::array());
        // Property 1002 has no meters of its own, which also gives an empty array.
        QCOMPARE(call("/Zaehler/Liste", {{"LSNr", "1002"}})["ZaehlerLS"], Json::array());
    }

    void readingsNewestFirstAndMeterFollows()
    {
        const Json readings =
            call("/Verbrauch/ListeZaehlerwert",
                 {{"LSNr", "1001"}, {"IdentZaehler", DemoAccounts::meterOf1001}})["Zaehlerwert"];
        // At least two readings are needed, since Alt is compared with the second one.
        QVERIFY(readings.size() >= 2);
        // Strictly decreasing: two readings on the same date fail the check.
        for (std::size_t i = 1; i < readings.size(); ++i)
            QVERIFY(date(readings[i - 1]["Datum"]) > date(readings[i]["Datum"]));

        const Json meters =
            call("/Zaehler/Liste",
                 {{"LSNr", "1001"}, {"IdentWohnung", DemoAccounts::flatOf1001}})["Zaehler"];
        const auto meter = std::find_if(meters.begin(), meters.end(), [](const Json& m) {
            return m["Ident"] == DemoAccounts::meterOf1001;
        });
        QVERIFY(meter != meters.end());
        // The meter's summary fields repeat its readings: AblesungLetzte and LetzterZaehlerWert
        // are the newest date and value, and Alt is the value of the reading before it.
        QCOMPARE((*meter)["AblesungLetzte"], readings[0]["Datum"]);
        QCOMPARE((*meter)["LetzterZaehlerWert"], readings[0]["Wert"]);
        QCOMPARE((*meter)["Alt"], readings[1]["Wert"]);
    }

    void accessRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("extra");
        QTest::addColumn<QString>("message");

        using namespace DemoAccounts;
        const QString noProperty = QStringLiteral("Liegenschaft nicht gefunden.");
        const QString noMeter = QStringLiteral("Zähler nicht gefunden.");
        // 20001 exists but belongs to another account; it must give the same message as the
        // unknown 9999, so both cases look alike.
        QTest::newRow("foreign property's flats")
            << "/Wohnung/Liste" << Json{{"LSNr", "20001"}} << noProperty;
        QTest::newRow("unknown property")
            << "/Wohnung/Liste" << Json{{"LSNr", "9999"}} << noProperty;
        // A null property number is refused like an unknown one.
        QTest::newRow("no property number")
            << "/Wohnung/Liste" << Json{{"LSNr", nullptr}} << noProperty;
        QTest::newRow("foreign GUID") << "/LS/GUID" << Json{{"LSNr", "20001"}} << noProperty;
        QTest::newRow("flat of another property")
            << "/Zaehler/Liste" << Json{{"LSNr", "1001"}, {"IdentWohnung", "W-1002-01"}}
            << "Wohnung nicht gefunden.";
        QTest::newRow("meter of another property")
            << "/Verbrauch/ListeZaehlerwert"
            << Json{{"LSNr", "1001"}, {"IdentZaehler", "Z-1002-01-01"}} << noMeter;
        // The flat-meter and property-meter endpoints each accept only their own kind of meter,
        // even within the reader's own property.
        QTest::newRow("flat meter at the property-meter endpoint")
            << "/Verbrauch/ListeZaehlerLSwert"
            << Json{{"LSNr", "1001"}, {"IdentZaehler", meterOf1001}} << noMeter;
        QTest::newRow("property meter at the flat-meter endpoint")
            << "/Verbrauch/GueltigerZeitraum"
            << Json{{"LSNr", "1001"}, {"IdentZaehler", propertyMeterOf1001}} << noMeter;
    }

    void accessRefused()
    {
        QFETCH(QString, path);
        QFETCH(Json, extra);
        QFETCH(QString, message);

        // Refusals still come back as JSON with bSuccess false; the HTTP status is not checked.
        const Json answer = call(path, extra);
        QCOMPARE(answer["bSuccess"], Json(false));
        QCOMPARE(answer["sMessage"], Json(message.toStdString()));
    }

    void tenantSeesOnlyHerProperty()
    {
        // Posts directly instead of using call(), because call() always sends the reader's
        // session.
        const QString id =
            m_service.login(DemoAccounts::tenant.login, DemoAccounts::tenant.password);
        const HttpResult answer =
            m_service.http().postJson("/LS/Liste", {{"Loginname", DemoAccounts::tenant.login},
                                                    {"SessionId", id.toStdString()},
                                                    {"Filter", ""}});
        // The tenant's list holds only property 1003.
        QCOMPARE(answer.json["LS"].size(), std::size_t(1));
        QCOMPARE(answer.json["LS"][0]["Nr"], Json("1003"));
    }

    void adminListTooLongUntilFiltered_data()
    {
        QTest::addColumn<Json>("filter");
        QTest::addColumn<bool>("tooLong");
        QTest::addColumn<QString>("everyMatch"); // text each listed property contains

        // Empty, null and blank filters all count as no filter, so the admin's full list is
        // refused. Matching ignores letter case, umlauts included: "MÜNCHEN" must find "München".
        QTest::newRow("empty") << Json("") << true << "";
        QTest::newRow("null") << Json(nullptr) << true << "";
        QTest::newRow("blank") << Json("   ") << true << "";
        QTest::newRow("town") << Json("Berlin") << false << "Berlin";
        QTest::newRow("town, other case, umlaut") << Json("MÜNCHEN") << false << "München";
        QTest::newRow("number") << Json("1003") << false << "1003";
    }

    void adminListTooLongUntilFiltered()
    {
        QFETCH(Json, filter);
        QFETCH(bool, tooLong);
        QFETCH(QString, everyMatch);

        const QString id = m_service.login(DemoAccounts::admin.login, DemoAccounts::admin.password);
        const Json answer = m_service.http()
                                .postJson("/LS/Liste", {{"Loginname", DemoAccounts::admin.login},
                                                        {"SessionId", id.toStdString()},
                                                        {"Filter", filter}})
                                .json;
        // The refusal carries iValue -10 and a message, and no partial "LS" list.
        if (tooLong) {
            QCOMPARE(answer["bSuccess"], Json(false));
            QCOMPARE(answer["iValue"], Json(-10));
            QVERIFY(!answer["sMessage"].get<std::string>().empty());
            QVERIFY(!answer.contains("LS"));
            return;
        }
        QCOMPARE(answer["bSuccess"], Json(true));
        const Json& list = answer["LS"];
        QVERIFY(!list.empty());
        // A filtered list is answered only while it stays within 1000 entries.
        QVERIFY(list.size() <= 1000);
        for (const Json& p : list) {
            // The filter text must occur in the number, street or town of each listed property;
            // contains() here is case-sensitive, so everyMatch is given in the list's own
            // spelling.
            const QString text = QString::fromStdString(p["Nr"].get<std::string>() + " " +
                                                        p["Strasse"].get<std::string>() + " " +
                                                        p["Ort"].get<std::string>());
            QVERIFY2(text.contains(everyMatch), qPrintable(text));
        }
    }

    void listLimitBoundary_data()
    {
        QTest::addColumn<int>("properties");
        QTest::addColumn<bool>("answered");
        // The limit is inclusive: 1000 properties are answered, 1001 are refused.
        QTest::newRow("1000 are answered") << 1000 << true;
        QTest::newRow("1001 are too many") << 1001 << false;
    }

    void listLimitBoundary()
    {
        QFETCH(int, properties);
        QFETCH(bool, answered);

        // A service of its own, seeded with the row's number of properties for the bulk account.
        ReferenceService service({"--bulk-properties", QString::number(properties)});
        QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
        const QString id = service.login(DemoAccounts::bulk.login, DemoAccounts::bulk.password);
        const Json answer = service.http()
                                .postJson("/LS/Liste", {{"Loginname", DemoAccounts::bulk.login},
                                                        {"SessionId", id.toStdString()},
                                                        {"Filter", ""}})
                                .json;
        QCOMPARE(answer["bSuccess"], Json(answered));
        // iValue is 0 on success and -10 when the list is too long.
        QCOMPARE(answer["iValue"], Json(answered ? 0 : -10));
        if (answered)
            QCOMPARE(answer["LS"].size(), std::size_t(properties));
    }

    void validPeriod_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("meter");
        QTest::newRow("flat meter") << "/Verbrauch/GueltigerZeitraum" << DemoAccounts::meterOf1001;
        QTest::newRow("property meter")
            << "/Verbrauch/GueltigerZeitraumLS" << DemoAccounts::propertyMeterOf1001;
    }

    void validPeriod()
    {
        QFETCH(QString, path);
        QFETCH(QString, meter);

        const Json answer = call(path, {{"LSNr", "1001"}, {"IdentZaehler", meter.toStdString()}});
        QCOMPARE(answer["bSuccess"], Json(true));
        const QDate von = date(answer["Von"]);
        const QDate bis = date(answer["Bis"]);
        QVERIFY(von.isValid() && bis.isValid());
        // Both ends are inclusive: today may be the first or the last valid day.
        QVERIFY(von <= QDate::currentDate() && QDate::currentDate() <= bis);
    }

    void guidAndDataPoint()
    {
        const Json guid = call("/LS/GUID", {{"LSNr", DemoAccounts::propertyWithDataPoint}});
        QCOMPARE(guid["bSuccess"], Json(true));
        const QString id = QString::fromStdString(guid["sValue"].get<std::string>());
        // sValue must parse as a UUID; a text that does not parse gives a null QUuid.
        QVERIFY(!QUuid::fromString(id).isNull());

        // Only "ID" is sent; no session is needed.
        const Json answer =
            m_service.http().postJson("/box/datenpunkt", {{"ID", id.toStdString()}}).json;
        QCOMPARE(answer["bSuccess"], Json(true));
        QCOMPARE(answer["Datenpunkte"].size(), std::size_t(1));
        const Json& point = answer["Datenpunkte"][0];
        // All eight fields are strings, Port included.
        const KeyTypes description = {{"Adapter", "string"}, {"FTPPass", "string"},
                                      {"FTPPfad", "string"}, {"FTPUser", "string"},
                                      {"Filter", "string"},  {"Host", "string"},
                                      {"Ident", "string"},   {"Port", "string"}};
        const QString problem = typeProblem(point, description);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(point["FTPUser"], Json(DemoAccounts::dataPointUser));
        QCOMPARE(point["FTPPass"], Json(DemoAccounts::dataPointPassword));

        // Property 1001 has a GUID but no data point: the lookup succeeds with an empty list,
        // while an ID that is no known GUID ("nope") is refused.
        const Json other = call("/LS/GUID", {{"LSNr", "1001"}});
        const Json none =
            m_service.http().postJson("/box/datenpunkt", {{"ID", other["sValue"]}}).json;
        QCOMPARE(none["bSuccess"], Json(true));
        QCOMPARE(none["Datenpunkte"], Json::array());

        const Json unknown = m_service.http().postJson("/box/datenpunkt", {{"ID", "nope"}}).json;
        QCOMPARE(unknown["bSuccess"], Json(false));
    }

private:
    // update() overwrites existing keys, so `extra` can replace Loginname or SessionId as well as
    // add fields.
    Json call(const QString& path, const Json& extra)
    {
        Json body = {{"Loginname", DemoAccounts::reader.login},
                     {"SessionId", m_session.toStdString()}};
        body.update(extra);
        return m_service.http().postJson(path, body).json;
    }

    ReferenceService m_service;
    QString m_session;
};

QTEST_GUILESS_MAIN(TestServiceLists)
#include "tst_service_lists.moc"
