/*
 * Checks how record types decode from JSON objects: which absent or null members take a default,
 * which wrongly typed members throw JsonDecodeError, and that lists keep their order. Each
 * DecodeCase pairs a name and JSON text with a decoder made by decodes<Record>, which runs
 * Record::fromJson on the parsed value and returns a check of the result to run afterwards.
 * decodeTable runs the cases in turn and expects, as mustFail says, either a check that holds or a
 * thrown error. A second test reads a list of readings and confirms the elements come out in the
 * answer's order rather than by date.
 */
#include "json/JsonDecodeError.h"
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include <QTest>

#include <functional>

using json = nlohmann::ordered_json;

namespace {
// One decode case: the decoder under test, the JSON, and a check of the decoded record
// (empty when the decode must fail).
struct DecodeCase
{
    const char* name;
    // Calling decode runs fromJson at once, so a decoding error is thrown from that call; the
    // function it returns runs the check later.
    std::function<std::function<bool()>(const json&)> decode;
    const char* text;
    // When true, decode must throw and no check is ever run, which is why those cases pass nullptr
    // as the check.
    bool mustFail;
};

template <class Record>
std::function<std::function<bool()>(const json&)> decodes(std::function<bool(const Record&)> check)
{
    // The inner function captures the decoded record by value, so the check still has it after
    // this call returns.
    return [check](const json& value) {
        const Record record = Record::fromJson(value);
        return std::function<bool()>([check, record] { return check(record); });
    };
}
} // namespace

class RecordDecodingTest : public QObject
{
    Q_OBJECT
private slots:
    void decodeTable();
    void listsKeepTheAnswersOrder();
};

void RecordDecodingTest::decodeTable()
{
    // Cases that must fail pass nullptr as the check because the check is never reached.
    const std::vector<DecodeCase> cases{
        {"flat without Lage reads -",
         decodes<WohnungModel>([](const auto& r) { return r.lage == "-" && r.nr == 7; }),
         R"({"Ident":"W1","Nr":7})", false},
        {"flat with Lage null reads -",
         decodes<WohnungModel>([](const auto& r) { return r.lage == "-"; }), R"({"Lage":null})",
         false},
        {"flat Nr 3.0 is no integer", decodes<WohnungModel>(nullptr), R"({"Nr":3.0})", true},
        {"meter Alt 12 reads 12.0",
         decodes<ZaehlerModel>([](const auto& r) { return r.alt == 12.0; }), R"({"Alt":12})",
         false},
        {"meter Alt null reads 0.0",
         decodes<ZaehlerModel>([](const auto& r) { return r.alt == 0.0 && r.kWert == 0.0; }),
         R"({"Alt":null})", false},
        {"meter without Raum and date reads ---", decodes<ZaehlerModel>([](const auto& r) {
             // A meter without Raum and without a date reads "---" for both, and a missing Neu
             // reads 0.0.
             return r.raum == "---" && r.datum == "---" && r.neu == 0.0;
         }),
         R"({"Ident":"Z1"})", false},
        {"meter Eichjahr as text fails", decodes<ZaehlerModel>(nullptr), R"({"Eichjahr":"2020"})",
         true},
        {"property Nr 4711 is no text", decodes<LSModel>(nullptr), R"({"Nr":4711})", true},
        {"property flag as number fails", decodes<LSModel>(nullptr), R"({"HatBoxDP":1})", true},
        {"status is never decoded",
         decodes<LSModel>([](const auto& r) { return r.status == 0 && r.nr == "12"; }),
         R"({"Nr":"12","status":1})", false},
        {"reading without Wert fails", decodes<ZaehlerWertModel>(nullptr),
         R"({"Datum":"01.01.2026"})", true},
        {"reading with Wert null fails", decodes<ZaehlerWertModel>(nullptr), R"({"Wert":null})",
         true},
        {"reading Wert 12 reads 12.0",
         decodes<ZaehlerWertModel>([](const auto& r) { return r.zWert == 12.0; }), R"({"Wert":12})",
         false},
        {"account keeps its fields", decodes<AccountModel>([](const auto& r) {
             // Only the named fields are checked; Anrede and IstAdmin are there to show that other
             // members decode without error.
             return r.vorname == "Eva" && r.kannAblesen == true && !r.isMieter;
         }),
         R"({"Vorname":"Eva","KannAblesen":true,"Anrede":"Frau","IstAdmin":false})", false},
        {"account Telefon 123 fails", decodes<AccountModel>(nullptr), R"({"Telefon":123})", true},
        {"account IstAdmin as text fails", decodes<AccountModel>(nullptr), R"({"IstAdmin":"ja"})",
         true},
        {"data point Port as number fails", decodes<DatenpunktResponse>(nullptr),
         R"({"Datenpunkte":[{"Port":22}]})", true},
        {"property list without LS fails", decodes<LSResponse>(nullptr), R"({"bSuccess":true})",
         true},
        {"property list LS not a list fails", decodes<LSResponse>(nullptr), R"({"LS":{}})", true},
        {"property list element not an object fails", decodes<LSResponse>(nullptr),
         R"({"LS":["x"]})", true},
        {"flat list key is lower case", decodes<WohnungResponse>(nullptr), R"({"Wohnung":[]})",
         true},
        {"property meters come from ZaehlerLS", decodes<LSZaehlerResponse>([](const auto& r) {
             // Property meters are read from the ZaehlerLS member, and a missing message decodes
             // as empty.
             return r.zaehler.size() == 1 && r.message.isEmpty();
         }),
         R"({"ZaehlerLS":[{"Ident":"P1"}]})", false},
        {"a bad element fails the whole list", decodes<ZaehlerResponse>(nullptr),
         R"({"Zaehler":[{"Ident":"A"},{"Nr":"2"}]})", true},
    };

    // QVERIFY2 returns from the test at the first failing case, so the later cases do not run.
    for (const auto& testCase : cases) {
        const json value = json::parse(testCase.text);
        try {
            const auto check = testCase.decode(value);
            // Decoding returned, so a case that had to fail stops the test here under its own
            // name.
            QVERIFY2(!testCase.mustFail, testCase.name);
            QVERIFY2(check(), testCase.name);
        } catch (const JsonDecodeError& error) {
            // The failure message joins the case name with the decoder's own text.
            QVERIFY2(testCase.mustFail, (QByteArray(testCase.name) + ": " + error.what()).data());
        }
    }
}

void RecordDecodingTest::listsKeepTheAnswersOrder()
{
    // 03.01 comes before 01.01 in the answer, so keeping that order shows the list is not sorted.
    const auto readings = ZaehlerWertResponse::fromJson(json::parse(
        R"({"Zaehlerwert":[{"Datum":"03.01.2026","Wert":3.5},{"Datum":"01.01.2026","Wert":1}]})"));
    QCOMPARE(readings.zwList.size(), std::size_t(2));
    QCOMPARE(readings.zwList[0].date, QString("03.01.2026"));
    // Wert 1 is written as an integer and reads as 1.0.
    QCOMPARE(readings.zwList[1].zWert, 1.0);
}

QTEST_GUILESS_MAIN(RecordDecodingTest)
#include "tst_record_decoding.moc"
