/*
 * Tests MeterSearch, which looks for meters by number across the lists a login has cached.
 * initTestCase writes the property, flat and meter lists into the cache box under keys built from
 * a prefix and an ident, closes the store and opens it again. Each row runs find(text, login,
 * limit) for the reader and turns the hits into "property/flat/meter" strings for comparison.
 * normalised, the number form used when matching, is checked on its own with its own table.
 */
#include "core/store/StoreTestSupport.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "service/MeterSearch.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Ident is "LS-" plus the number. Only 1001 gets hatZaehlerLS set, and only 1001 has an own meter
// list, stored under "zaehler_1001".
LSModel propertyRow(const QString& nr, bool ownMeters)
{
    return LSModel{.ident = "LS-" + nr, .nr = nr, .ort = "Berlin", .hatZaehlerLS = ownMeters};
}

WohnungModel flat(const QString& ident)
{
    return WohnungModel{.ident = ident, .nr = 1};
}

ZaehlerModel meter(const QString& ident, const QString& number)
{
    return ZaehlerModel{.ident = ident, .zNr = number};
}

// "property/flat/meter", the flat "-" for a property's own meter.
QStringList described(const std::vector<MeterHit>& hits)
{
    // value_or("?") turns a missing ident into "?" in the string instead of failing, so a hit with
    // an empty field still shows in the comparison.
    QStringList lines;
    for (const MeterHit& hit : hits) {
        lines << QStringList{hit.property.nr.value_or("?"),
                             hit.flat ? hit.flat->ident.value_or("?") : QStringLiteral("-"),
                             hit.meter.ident.value_or("?")}
                     .join('/');
    }
    return lines;
}
} // namespace

class MeterSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsAcrossTheCachedLists_data();
    void findsAcrossTheCachedLists();
    void normalised_data();
    void normalised();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store;
};

void MeterSearchTest::initTestCase()
{
    // The reader's lists as the list queries cache them: 1001 with flats and meters of its
    // own, 1002 with a meter numbered like one in 1001, 1003 never opened (no flat list);
    // another login's property with its own lists.
    auto store = openStore(m_dir.path());
    // All lists go into the cache box. Flat meter lists are keyed by flat ident, and the
    // property's own meter list by property number.
    KeyedBox& cache = store->keyedBox(BoxNames::cacheBoxName);
    cache.putRecord("ls_ableser", std::make_shared<LSResponse>(LSResponse{
                                      {propertyRow("1001", true), propertyRow("1002", false),
                                       propertyRow("1003", false)},
                                      ""}));
    // 1001 has two flats. 1003 is in the property list but has no "wohnung_" record, so it must be
    // skipped without error.
    cache.putRecord("wohnung_1001", std::make_shared<WohnungResponse>(WohnungResponse{
                                        {flat("W-1001-01"), flat("W-1001-02")}, ""}));
    cache.putRecord(
        "zaehler_W-1001-01",
        std::make_shared<ZaehlerResponse>(ZaehlerResponse{
            {meter("Z-1001-01-01", "WZ 0012345"), meter("Z-1001-01-02", "HKV-778")}, ""}));
    cache.putRecord("zaehler_W-1001-02", std::make_shared<ZaehlerResponse>(ZaehlerResponse{
                                             {meter("Z-1001-02-01", "4711-0815")}, ""}));
    cache.putRecord("zaehler_1001", std::make_shared<LSZaehlerResponse>(
                                        LSZaehlerResponse{{meter("Z-1001-LS-01", "GZ 900")}, ""}));
    cache.putRecord("wohnung_1002",
                    std::make_shared<WohnungResponse>(WohnungResponse{{flat("W-1002-01")}, ""}));
    // Its number "4711 0815" normalises to "47110815", so a search for "0815" (normalised "815")
    // matches it as well as 1001's "4711-0815" ("4711-815").
    cache.putRecord("zaehler_W-1002-01", std::make_shared<ZaehlerResponse>(ZaehlerResponse{
                                             {meter("Z-1002-01-01", "4711 0815")}, ""}));
    // A list under another login's key. Its meter "QX-31" must never be found when the search runs
    // for "ableser".
    cache.putRecord("ls_mieter",
                    std::make_shared<LSResponse>(LSResponse{{propertyRow("2001", false)}, ""}));
    cache.putRecord("wohnung_2001",
                    std::make_shared<WohnungResponse>(WohnungResponse{{flat("W-2001-01")}, ""}));
    cache.putRecord("zaehler_W-2001-01", std::make_shared<ZaehlerResponse>(ZaehlerResponse{
                                             {meter("Z-2001-01-01", "QX-31")}, ""}));
    // Searched through a store opened afresh: only what reached the file counts.
    store.reset();
    // The store used by every row, opened on the same directory after the writing store was
    // closed.
    m_store = openStore(m_dir.path());
}

void MeterSearchTest::cleanupTestCase()
{
    // Closes the store at the end of the test case, before the test object and its temporary
    // directory go away.
    m_store.reset();
}

void MeterSearchTest::findsAcrossTheCachedLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("found");
    // The store of every row comes from defaultLimit, except the one row that checks the limit.
    const int all = MeterSearch::defaultLimit;
    QTest::newRow("full number") << "HKV-778" << all << QStringList{"1001/W-1001-01/Z-1001-01-02"};
    // Matching is by part of the number: "778" is inside "HKV-778".
    QTest::newRow("a part") << "778" << all << QStringList{"1001/W-1001-01/Z-1001-01-02"};
    QTest::newRow("lower case") << "hkv-7" << all << QStringList{"1001/W-1001-01/Z-1001-01-02"};
    // "WZ 12 345" normalises to "WZ12345", the same as "WZ 0012345", because blanks are dropped
    // and the run "0012345" loses its leading zeros.
    QTest::newRow("with blanks") << "WZ 12 345" << all
                                 << QStringList{"1001/W-1001-01/Z-1001-01-01"};
    // "0012345" becomes "12345", which is a part of "WZ12345".
    QTest::newRow("with leading zeros")
        << "0012345" << all << QStringList{"1001/W-1001-01/Z-1001-01-01"};
    QTest::newRow("in two properties")
        << "0815" << all
        << QStringList{"1001/W-1001-02/Z-1001-02-01", "1002/W-1002-01/Z-1002-01-01"};
    // With a limit of 1, only the first hit is kept, and the expected first hit is the one in
    // 1001, the first property of the list.
    QTest::newRow("in two properties, limited")
        << "0815" << 1 << QStringList{"1001/W-1001-02/Z-1001-02-01"};
    // "gz900" upper-cases and loses its blank to become "GZ900", matching the own meter "GZ 900".
    // Its hit has no flat, so it shows as "-".
    QTest::newRow("a property's own meter") << "gz900" << all << QStringList{"1001/-/Z-1001-LS-01"};
    QTest::newRow("another login's meter") << "QX-31" << all << QStringList{};
    QTest::newRow("none found") << "XY-999" << all << QStringList{};
    // An empty text, and a text that normalises to empty, must find nothing rather than every
    // meter.
    QTest::newRow("empty text") << "" << all << QStringList{};
    QTest::newRow("blanks only") << "   " << all << QStringList{};
}

void MeterSearchTest::findsAcrossTheCachedLists()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QStringList, found);
    // A fresh MeterSearch over the reopened store in each row. The hit order and the limit are
    // part of what is compared.
    QCOMPARE(described(MeterSearch(*m_store).find(text, "ableser", limit)), found);
}

void MeterSearchTest::normalised_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks and leading zeros") << "WZ 0012345"
                                              << "WZ12345";
    QTest::newRow("digits only") << "0012 345"
                                 << "12345";
    // Blanks go before zeros are stripped: "10 05" becomes "1005". Stripping per blank-separated
    // piece would have given "105".
    QTest::newRow("a blank inside a run keeps its zeros") << "10 05"
                                                          << "1005";
    // Each run of digits loses its own leading zeros: "0815" after the dash becomes "815".
    QTest::newRow("each run loses its zeros") << "4711-0815"
                                              << "4711-815";
    // A run made only of zeros keeps one zero instead of vanishing.
    QTest::newRow("zeros alone keep one") << "A-000"
                                          << "A-0";
    // Each zero run between letters shrinks to a single "0": "00" becomes "0".
    QTest::newRow("zeros between letters") << "A0B00C"
                                           << "A0B0C";
    QTest::newRow("single zero") << "0"
                                 << "0";
    QTest::newRow("upper-cased") << "hkv-7a"
                                 << "HKV-7A";
    // Upper-casing covers letters outside ASCII too.
    QTest::newRow("umlaut upper-cased") << "zähler 1"
                                        << "ZÄHLER1";
    // A tab counts as a blank: "\t0 0 7 " first becomes "007", then "7".
    QTest::newRow("tab and blanks") << "\t0 0 7 "
                                    << "7";
    QTest::newRow("empty") << ""
                           << "";
    // Only blanks gives an empty string, the case the search treats as finding nothing.
    QTest::newRow("blanks only") << "  "
                                 << "";
}

void MeterSearchTest::normalised()
{
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QCOMPARE(MeterSearch::normalised(number), expected);
}

QTEST_GUILESS_MAIN(MeterSearchTest)
#include "tst_meter_search.moc"
