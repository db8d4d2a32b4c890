#include "completion/DetermineState.h"
#include "completion/RoundProgress.h"
#include "core/store/StoreTestSupport.h"
#include "preferences/SettingsPreferences.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<RoundFigure>)

namespace {
const QDateTime startNow(QDate(2026, 6, 15), QTime(9, 30));

QString daysBack(int days)
{
    return startNow.date().addDays(-days).toString("dd.MM.yyyy");
}

ZaehlerModel meter(const QString& ident, std::optional<QString> datum)
{
    return ZaehlerModel{.ident = ident, .zNr = "SN-" + ident, .datum = std::move(datum)};
}

std::optional<RoundFigure> figure(int read, int total)
{
    return RoundFigure{read, total};
}
} // namespace

// "read/total" in failure messages, found by QCOMPARE through the argument's namespace.
char* toString(const std::optional<RoundFigure>& figure)
{
    return qstrdup(figure ? qPrintable(QStringLiteral("%1/%2").arg(figure->read).arg(figure->total))
                          : "none");
}

class RoundProgressTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void recordedReadingCountsUntilTheWindowPasses();

private:
    KeyedBox& cache() { return m_store->keyedBox(BoxNames::cacheBoxName); }
    void putFlats(const QString& lsNr, const QStringList& flatIdents);
    void putMeters(const QString& flatIdent, std::vector<ZaehlerModel> meters);
    RoundProgress progress()
    {
        return RoundProgress(*m_store, [this] { return m_now; });
    }

    QDateTime m_now = startNow;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalStore> m_store;
};

void RoundProgressTest::init()
{
    m_now = startNow;
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = openStore(m_dir->path());
    // L1: two flats with two meters each, one read in each (one on the window's last day),
    // and a read meter of the property's own that does not count. L2: like L1 plus a flat
    // whose meter list was never fetched. L3: a flat without meters.
    putFlats("L1", {"W1", "W2"});
    putMeters("W1", {meter("Z1", daysBack(1)), meter("Z2", "---")});
    putMeters("W2", {meter("Z3", daysBack(5)), meter("Z4", daysBack(6))});
    cache().putRecord("zaehler_L1", std::make_shared<LSZaehlerResponse>(
                                        LSZaehlerResponse{{meter("Z-LS", daysBack(0))}, ""}));
    putFlats("L2", {"W1", "W5"});
    putFlats("L3", {"W1", "W6"});
    putMeters("W6", {});
}

void RoundProgressTest::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void RoundProgressTest::putFlats(const QString& lsNr, const QStringList& flatIdents)
{
    auto flats = std::make_shared<WohnungResponse>();
    for (const QString& ident : flatIdents) {
        flats->wohnung.push_back(WohnungModel{.ident = ident});
    }
    cache().putRecord("wohnung_" + lsNr, flats);
}

void RoundProgressTest::putMeters(const QString& flatIdent, std::vector<ZaehlerModel> meters)
{
    cache().putRecord("zaehler_" + flatIdent,
                      std::make_shared<ZaehlerResponse>(ZaehlerResponse{std::move(meters), ""}));
}

void RoundProgressTest::figures_data()
{
    QTest::addColumn<bool>("ofProperty"); // else of a flat
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<RoundFigure>>("expected");
    QTest::newRow("flat, read yesterday and never") << false << "W1" << figure(1, 2);
    QTest::newRow("flat, read 5 and 6 days back") << false << "W2" << figure(1, 2);
    QTest::newRow("flat without meters") << false << "W6" << figure(0, 0);
    QTest::newRow("flat never opened") << false << "W5" << std::optional<RoundFigure>();
    QTest::newRow("property, own meters left out") << true << "L1" << figure(2, 4);
    QTest::newRow("property, a flat's meter list missing")
        << true << "L2" << std::optional<RoundFigure>();
    QTest::newRow("property with a flat without meters") << true << "L3" << figure(1, 2);
    QTest::newRow("property never opened") << true << "L9" << std::optional<RoundFigure>();
}

void RoundProgressTest::figures()
{
    QFETCH(bool, ofProperty);
    QFETCH(QString, key);
    QFETCH(std::optional<RoundFigure>, expected);
    // From a store opened afresh: the figures come from what reached the file.
    m_store.reset();
    m_store = openStore(m_dir->path());
    QCOMPARE(ofProperty ? progress().ofProperty(key) : progress().ofFlat(key), expected);
}

void RoundProgressTest::recordedReadingCountsUntilTheWindowPasses()
{
    // A reading saved today for Z2 reaches the cached meter list as after a save: the reading
    // list first, then the opened flat's marks.
    cache().putRecord("zaehlerWert_Z2", std::make_shared<ZaehlerWertResponse>(ZaehlerWertResponse{
                                            {ZaehlerWertModel{daysBack(0), 17.5}}, ""}));
    SettingsPreferences prefs(m_dir->filePath("prefs.ini"));
    DetermineState(*m_store, SharedPref(prefs), [this] {
        return m_now;
    }).updateZaehlerBox("W1", QString("Z2"), true);
    QCOMPARE(progress().ofFlat("W1"), figure(2, 2));
    QCOMPARE(progress().ofProperty("L1"), figure(3, 4));

    m_now = startNow.addDays(6);
    QCOMPARE(progress().ofFlat("W1"), figure(0, 2));
    QCOMPARE(progress().ofProperty("L1"), figure(0, 4));
}

QTEST_GUILESS_MAIN(RoundProgressTest)
#include "tst_round_progress.moc"
