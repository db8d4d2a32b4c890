/*
 * Checks how the box's JSON records are decoded and shown. The decoders accept only the exact JSON
 * type each key allows and throw BoxRecordError for anything else, so each decode row expects
 * either a size or that exception. Decoded type and manufacturer counts are turned into labelled
 * display rows. The MeterDisplay and table functions turn codes, signal levels and manufacturer
 * names into screen text. The last test pins the eight-character header that goes with each
 * command id.
 */
#include "box/records/BoxRecordError.h"
#include "box/records/CommandHeader.h"
#include "box/records/HerstellerData.h"
#include "box/records/MeterDisplay.h"
#include "box/records/MeterTypeTable.h"
#include "box/records/ScanStatusModel.h"
#include "box/records/TypData.h"
#include "box/records/ZaehlerBoxModel.h"

#include <QTest>

// The box's records: strict JSON types, the display tables and texts, and the command header.
class BoxRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void meterListDecode_data();
    void meterListDecode();
    void meterFields();
    void scanStatusDecode_data();
    void scanStatusDecode();
    void typeRowsKeepFirstPositionAndLastCount();
    void typeRowsOfCodesWithoutColour();
    void manufacturerRowsKeepAnswerOrder();
    void manufacturerAnswerMustBeObjectOfIntegers_data();
    void manufacturerAnswerMustBeObjectOfIntegers();
    void typeTables_data();
    void typeTables();
    void signalLevels_data();
    void signalLevels();
    void manufacturerNames_data();
    void manufacturerNames();
    void commandHeaders_data();
    void commandHeaders();
};

void BoxRecordsTest::meterListDecode_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("meters"); // -1: the decode fails

    QTest::newRow("empty array") << "[]" << 0;
    // W must be a JSON real or null: 12.0 and 1e3 pass, while the integer 12 and the text "12.0"
    // fail.
    QTest::newRow("W real") << R"([{"S":"1","T":"01","W":12.0}])" << 1;
    QTest::newRow("W exponent") << R"([{"S":"1","T":"01","W":1e3}])" << 1;
    QTest::newRow("W null") << R"([{"S":"1","T":"01","W":null}])" << 1;
    QTest::newRow("W integer") << R"([{"S":"1","T":"01","W":12}])" << -1;
    QTest::newRow("W text") << R"([{"S":"1","T":"01","W":"12.0"}])" << -1;
    // P is the reverse of W: only an integer passes, and a real or a text fails.
    QTest::newRow("P real") << R"([{"S":"1","T":"01","P":70.0}])" << -1;
    QTest::newRow("P text") << R"([{"S":"1","T":"01","P":"70"}])" << -1;
    // 18446744073709551615 is the largest unsigned 64-bit value and does not fit the signed 64-bit
    // P.
    QTest::newRow("P beyond 64 bits") << R"([{"S":"1","P":18446744073709551615}])" << -1;
    // S must be text even when its content is digits.
    QTest::newRow("S number") << R"([{"S":12345678,"T":"01"}])" << -1;
    QTest::newRow("H boolean") << R"([{"S":"1","H":true}])" << -1;
    // Every text key may be null as well as missing.
    QTest::newRow("text keys null") << R"([{"S":null,"H":null,"T":null,"X":null,"Z":null}])" << 1;
    // Decoding is all or nothing: a real P in the second element fails the whole list.
    QTest::newRow("one bad element fails all") << R"([{"S":"1"},{"S":"2","P":1.5}])" << -1;
    QTest::newRow("element not an object") << "[1]" << -1;
    QTest::newRow("object, not array") << R"({"S":"1"})" << -1;
    QTest::newRow("malformed") << R"([{"S":"1")" << -1;
    QTest::newRow("empty text") << "" << -1;
    // The blank that the answer assembler leaves after a finished answer is accepted after the
    // JSON.
    QTest::newRow("trailing blank of a read answer") << "[{\"S\":\"1\"}] " << 1;
    // List and element take two levels; an unknown key's value takes the rest.
    const auto nested = [](int levels) {
        // For levels = 64 this builds 62 opening and 62 closing brackets as Q's value; with the
        // list and the element that makes 64 levels.
        return R"([{"S":"1","Q":)" + QString(levels - 2, '[') + QString(levels - 2, ']') + "}]";
    };
    QTest::newRow("nested to the depth limit") << nested(64) << 1;
    // One level more is refused.
    QTest::newRow("nested beyond the depth limit") << nested(65) << -1;
}

void BoxRecordsTest::meterListDecode()
{
    QFETCH(QString, json);
    QFETCH(int, meters);
    try {
        // Success and failure rows share one path: a returned list must have the expected size,
        // and a thrown error is right only when the row expects -1.
        const ZaehlerBoxList decoded = zaehlerBoxModelFromJson(json);
        QCOMPARE(static_cast<int>(decoded.size()), meters);
    } catch (const BoxRecordError& e) {
        QVERIFY2(meters == -1, e.what());
    }
}

void BoxRecordsTest::meterFields()
{
    // One element sets every key and the other only S and T, so each key is seen landing in its
    // field and the missing ones stay empty.
    const ZaehlerBoxList meters = zaehlerBoxModelFromJson(
        QStringLiteral(R"([{"S":"40100000","H":"@@@","T":"21","P":104,"X":"Küche","W":2.5,)"
                       R"("Z":"2024-01-01"},{"S":"2","T":"02"}])"));
    QCOMPARE(meters.size(), 2u);
    const ZaehlerBoxModel& full = *meters[0];
    QCOMPARE(full.nr, QStringLiteral("40100000"));
    // The decode keeps '@@@' as sent; only the display functions below map it.
    QCOMPARE(full.hersteller, std::optional(QStringLiteral("@@@")));
    QCOMPARE(full.typ, QStringLiteral("21"));
    // P lands in rssi as a 64-bit integer.
    QCOMPARE(full.rssi, std::optional<qint64>(104));
    QCOMPARE(full.hinweis, std::optional(QStringLiteral("Küche")));
    QCOMPARE(full.wert, std::optional(2.5));
    QCOMPARE(full.datum, std::optional(QStringLiteral("2024-01-01")));
    // A decoded meter starts with saved false.
    QVERIFY(!full.saved);

    const ZaehlerBoxModel& bare = *meters[1];
    QVERIFY(!bare.rssi);
    QVERIFY(!bare.wert);
    QVERIFY(!bare.hersteller);
    QVERIFY(!bare.hinweis);
}

void BoxRecordsTest::scanStatusDecode_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("rows"); // -1: the decode fails

    QTest::newRow("two rows") << R"([{"T":"01","N":3},{"T":"02","N":0}])" << 2;
    QTest::newRow("empty") << "[]" << 0;
    // N must be an integer; 3.0 fails though it has the same value.
    QTest::newRow("N real") << R"([{"T":"01","N":3.0}])" << -1;
    // Both T and N are required, unlike the meter keys.
    QTest::newRow("N missing") << R"([{"T":"01"}])" << -1;
    QTest::newRow("T missing") << R"([{"N":3}])" << -1;
    QTest::newRow("T number") << R"([{"T":1,"N":3}])" << -1;
    QTest::newRow("not an array") << R"({"T":"01","N":3})" << -1;
}

void BoxRecordsTest::scanStatusDecode()
{
    QFETCH(QString, json);
    QFETCH(int, rows);
    try {
        QCOMPARE(scanStatusTypModelFromJson(json).size(), rows);
    } catch (const BoxRecordError& e) {
        QVERIFY2(rows == -1, e.what());
    }
}

void BoxRecordsTest::typeRowsKeepFirstPositionAndLastCount()
{
    // Type 01 appears twice: its row keeps the first place but takes the later count, 5, not the
    // sum 8.
    const QList<TypData> rows = getZaehlerTyp(scanStatusTypModelFromJson(
        QStringLiteral(R"([{"T":"01","N":3},{"T":"02","N":1},{"T":"01","N":5}])")));
    QCOMPARE(rows.size(), 2);
    // The label is the type's long text followed by the count in brackets.
    QCOMPARE(rows[0].typ, QStringLiteral("WWZ (5)"));
    QCOMPARE(rows[0].anzahl, 5);
    QCOMPARE(rows[0].color, 0xFFEF9A9Au);
    QCOMPARE(rows[1].typ, QStringLiteral("KWZ (1)"));
    QCOMPARE(rows[1].anzahl, 1);
    QCOMPARE(rows[1].color, 0xFFEF5350u);
    // No scan status at all gives no rows, not an error.
    QVERIFY(getZaehlerTyp(std::nullopt).isEmpty());
}

void BoxRecordsTest::typeRowsOfCodesWithoutColour()
{
    const QList<TypData> rows = getZaehlerTyp(
        scanStatusTypModelFromJson(QStringLiteral(R"([{"T":"50","N":2},{"T":"07","N":4}])")));
    QCOMPARE(rows.size(), 2);
    // Code 50 has a text but no colour of its own and takes the fallback 0xFFFFFFFF; code 07 has
    // neither and shows its code.
    QCOMPARE(rows[0].typ, QStringLiteral("Rauchmelder (2)"));
    QCOMPARE(rows[0].color, 0xFFFFFFFFu);
    QCOMPARE(rows[1].typ, QStringLiteral("07 (4)"));
    QCOMPARE(rows[1].color, 0xFFFFFFFFu);
}

void BoxRecordsTest::manufacturerRowsKeepAnswerOrder()
{
    // Reverse alphabetical in the answer, so a sorting reader would show itself. The two ways
    // the box says it could not tell the manufacturer make one row where the first stands.
    const auto answer = nlohmann::ordered_json::parse(R"({"Techem":2,"@@@":1,"Qundis":4,"":3})");
    const QList<HerstellerData> rows = getHerstellerData(answer);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].hersteller, QStringLiteral("Techem (2)"));
    QCOMPARE(rows[0].anzahl, 2);
    // '@@@' (1) and '' (3) make one row of 4, placed where '@@@' stands as the second key.
    QCOMPARE(rows[1].hersteller, QStringLiteral("unbekannt (4)"));
    QCOMPARE(rows[1].anzahl, 4);
    QCOMPARE(rows[2].hersteller, QStringLiteral("Qundis (4)"));
    // A default-constructed ordered_json is null and gives no rows.
    QVERIFY(getHerstellerData(nlohmann::ordered_json()).isEmpty());
}

void BoxRecordsTest::manufacturerAnswerMustBeObjectOfIntegers_data()
{
    QTest::addColumn<QString>("json");
    // Only an object whose values are integers is accepted; an array, a real, a text or a null
    // count each throw.
    QTest::newRow("array") << R"([{"Qundis":4}])";
    QTest::newRow("real count") << R"({"Qundis":4.0})";
    QTest::newRow("text count") << R"({"Qundis":"4"})";
    QTest::newRow("null count") << R"({"Qundis":null})";
}

void BoxRecordsTest::manufacturerAnswerMustBeObjectOfIntegers()
{
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(BoxRecordError,
                             getHerstellerData(nlohmann::ordered_json::parse(json.toStdString())));
}

void BoxRecordsTest::typeTables_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("shown"); // by the screens

    QTest::newRow("waiting") << "00"
                             << "Wartend" << 0xFFBDBDBDu << "Wartend";
    QTest::newRow("heat MWh") << "11"
                              << "WMZ (MWh)" << 0xFFFF6E40u << "WMZ (MWh)";
    QTest::newRow("allocator") << "23"
                               << "HKV-E-P-R" << 0xFFCE93D8u << "HKV-E-P-R";
    // Codes with a colour but no text, and the other way round.
    QTest::newRow("04") << "04"
                        << "" << 0xFF90CAF9u << "04";
    QTest::newRow("05") << "05"
                        << "" << 0xFF9C27B0u << "05";
    QTest::newRow("smoke alarm") << "50"
                                 << "Rauchmelder" << 0xFFFFFFFFu << "Rauchmelder";
    // Code 07 is in neither table: it has empty text and the fallback colour, and the screens show
    // the code itself.
    QTest::newRow("unknown") << "07"
                             << "" << 0xFFFFFFFFu << "07";
    // Only the empty code shows 'unbekannt', since there is no code to fall back to.
    QTest::newRow("empty") << ""
                           << "" << 0xFFFFFFFFu << "unbekannt";
}

void BoxRecordsTest::typeTables()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(uint, color);
    QCOMPARE(shortTypToLongTyp(code), text);
    QCOMPARE(getColor(code), color);
    // QTEST compares with the row's 'shown' column without a separate QFETCH.
    QTEST(MeterDisplay::typeName(code), "shown");
}

void BoxRecordsTest::signalLevels_data()
{
    QTest::addColumn<std::optional<qint64>>("reported");
    QTest::addColumn<std::optional<qint64>>("shown");
    const auto level = [](qint64 value) {
        return std::optional<qint64>(value);
    };
    // A level is kept when it fits a signed byte, from -128 to 126; 127 is read as not available,
    // and anything outside the byte is dropped.
    QTest::newRow("none sent") << std::optional<qint64>() << std::optional<qint64>();
    QTest::newRow("62") << level(62) << level(62);
    QTest::newRow("-70") << level(-70) << level(-70);
    QTest::newRow("126: highest") << level(126) << level(126);
    QTest::newRow("127: not available") << level(127) << std::optional<qint64>();
    QTest::newRow("-128: lowest") << level(-128) << level(-128);
    QTest::newRow("-129: beyond the byte") << level(-129) << std::optional<qint64>();
    QTest::newRow("255: beyond the byte") << level(255) << std::optional<qint64>();
}

void BoxRecordsTest::signalLevels()
{
    QFETCH(std::optional<qint64>, reported);
    QTEST(MeterDisplay::signalLevel(reported), "shown");
}

void BoxRecordsTest::manufacturerNames_data()
{
    QTest::addColumn<std::optional<QString>>("reported");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("shown");
    QTest::newRow("named") << std::optional<QString>("Qundis") << true << "Qundis";
    // '@@@' and the empty name count as naming no manufacturer, the same as no name sent.
    QTest::newRow("@@@") << std::optional<QString>("@@@") << false << "unbekannt";
    QTest::newRow("empty") << std::optional<QString>("") << false << "unbekannt";
    QTest::newRow("none sent") << std::optional<QString>() << false << "unbekannt";
}

void BoxRecordsTest::manufacturerNames()
{
    QFETCH(std::optional<QString>, reported);
    QTEST(MeterDisplay::namesManufacturer(reported), "named");
    // A missing name is passed as an empty string, which shows the same 'unbekannt'.
    QTEST(MeterDisplay::manufacturerName(reported.value_or(QString())), "shown");
}

void BoxRecordsTest::commandHeaders_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("header");

    // Each id gives an eight-character header, the 8 characters that the request chunk lengths
    // count in front of the input.
    QTest::newRow("21") << 21 << "FQAAABUA";
    QTest::newRow("22") << 22 << "FgAAABYA";
    QTest::newRow("24") << 24 << "GAAAABgA";
    QTest::newRow("25") << 25 << "GQAAABkA";
    QTest::newRow("26") << 26 << "GgAAABoA";
    QTest::newRow("30") << 30 << "HgAAAB4A";
    QTest::newRow("31") << 31 << "HwAAAB8A";
    QTest::newRow("40") << 40 << "KAAAACgA";
    QTest::newRow("41") << 41 << "KQAAACkA";
    QTest::newRow("42") << 42 << "KgAAACoA";
    QTest::newRow("43") << 43 << "KwAAACsA";
    // 0 and 255 are the ends of the quint8 range the id is cast to.
    QTest::newRow("0") << 0 << "AAAAAAAA";
    QTest::newRow("255") << 255 << "/wAAAP8A";
}

void BoxRecordsTest::commandHeaders()
{
    QFETCH(int, id);
    QFETCH(QString, header);
    // The id column is int in the table and is cast to the quint8 the function takes.
    QCOMPARE(convertIdToHex(static_cast<quint8>(id)), header);
}

QTEST_GUILESS_MAIN(BoxRecordsTest)
#include "tst_box_records.moc"
