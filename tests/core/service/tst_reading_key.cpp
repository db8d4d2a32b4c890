// Queue scans compare posts with a reading key without building one; the comparison must agree
// with the key itself, or a superseded post would be sent over a newer value (or a newer one
// dropped).
#include "service/ReadingWrite.h"

#include <QTest>

// Lets StoreValue be a QTest data column.
Q_DECLARE_METATYPE(StoreValue)

class ReadingKeyTest : public QObject
{
    Q_OBJECT
private slots:
    void comparisonAgreesWithKey_data();
    void comparisonAgreesWithKey();
};

namespace {
// Builds the smallest post the key reads: IdentZaehler, Datum inside the Zaehlerwert map, and
// IsZaehler only when given, so nullopt leaves the field out.
StoreValue post(const QString& ident, const QString& date, std::optional<bool> isZaehler)
{
    StoreMap map{{"IdentZaehler", ident}, {"Zaehlerwert", StoreMap{{"Datum", date}}}};
    if (isZaehler) {
        map.push_back({"IsZaehler", *isZaehler});
    }
    return map;
}
} // namespace

void ReadingKeyTest::comparisonAgreesWithKey_data()
{
    QTest::addColumn<StoreValue>("post");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("same");
    // The key is meter, date and 1 or 0 for IsZaehler, joined by "|".
    QTest::newRow("same reading") << post("Z1", "01.03.2025", true) << "Z1|01.03.2025|1" << true;
    QTest::newRow("other view") << post("Z1", "01.03.2025", false) << "Z1|01.03.2025|1" << false;
    // A missing IsZaehler compares like false, giving 0 in the key.
    QTest::newRow("no view is the flat view")
        << post("Z1", "01.03.2025", std::nullopt) << "Z1|01.03.2025|0" << true;
    QTest::newRow("other date") << post("Z1", "02.03.2025", true) << "Z1|01.03.2025|1" << false;
    QTest::newRow("other meter") << post("Z2", "01.03.2025", true) << "Z1|01.03.2025|1" << false;
    // These two rows catch a comparison that stops at the end of the shorter side.
    QTest::newRow("meter is a prefix")
        << post("Z1", "01.03.2025", true) << "Z10|01.03.2025|1" << false;
    QTest::newRow("key longer") << post("Z1", "01.03.2025", true) << "Z1|01.03.2025|11" << false;
    QTest::newRow("empty fields") << post("", "", false) << "||0" << true;
    // An empty key never matches, even a post whose fields are all empty, which gives "||0".
    QTest::newRow("empty key") << post("", "", false) << "" << false;
    // A "|" inside the meter still matches when the key is built from the same parts in the same
    // order.
    QTest::newRow("separator inside the meter")
        << post("Z|1", "01.03.2025", true) << "Z|1|01.03.2025|1" << true;
    // A post without a Zaehlerwert map compares as if its date were empty.
    QTest::newRow("no reading map")
        << StoreValue(StoreMap{{"IdentZaehler", QString("Z1")}}) << "Z1||0" << true;
}

void ReadingKeyTest::comparisonAgreesWithKey()
{
    QFETCH(StoreValue, post);
    QFETCH(QString, key);
    QFETCH(bool, same);
    // Both readingKey with equality and hasReadingKey must give the row's answer, so they cannot
    // drift apart.
    QCOMPARE(readingKey(post) == key, same);
    QCOMPARE(hasReadingKey(post, key), same);
}

QTEST_GUILESS_MAIN(ReadingKeyTest)
#include "tst_reading_key.moc"
