/*
 * Tests PropertyPreparation::run, which loads a property's flat list, each flat's meter list, the
 * property's own meter list and, for every meter, its readings and its valid period into the
 * cache. Each test starts logged in as the reader, with the property list fetched and the
 * service's request log cleared. prepare drives a run to its end and keeps every progress report.
 * The checks then read the outcome, the requests the service logged, the cache box records and the
 * mark kept by PreparedProperties. Faults on the service play the roles of a dead link, a failing
 * meter and an unreachable flat list.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/PreparedProperties.h"
#include "service/PropertyPreparation.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using End = PreparationOutcome::End;

// ServiceFault is a column type of a data table, so it must be declared as a metatype for QFETCH.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
const QString lsNr1001 = DemoAccounts::propertyWithOwnMeters;
// Taken once when the test starts, in the date form saveZW takes and the service stores back.
const QString today = QDate::currentDate().toString("dd.MM.yyyy");

// The outcome together with every progress report in the order they arrived, so tests can check
// both how the run ended and how far it got.
struct PreparationRun
{
    PreparationOutcome outcome;
    std::vector<PreparationProgress> progress;
};

// A list as a screen shows it while the service cannot be asked: the cache's copy, saying so
// and how old it is.
template <class T> bool fromCache(const ListAnswer<T>& answer)
{
    // All three must hold: a list came back, it is marked offline, and it carries the time it was
    // fetched.
    return answer.list && answer.offline && answer.fetchedAt.isValid();
}

bool hasBothBounds(const std::optional<nlohmann::ordered_json>& period)
{
    // value with a "" default treats a missing key like an empty one, so the check fails if either
    // bound is missing or empty.
    return period && !period->value("Von", "").empty() && !period->value("Bis", "").empty();
}
} // namespace

class PropertyPreparationTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void preparedPropertyIsWholeWhenTheLinkIsDead();
    void oneMeterFailing_data();
    void oneMeterFailing();
    void cancelLeavesTheMarkAsItWas_data();
    void cancelLeavesTheMarkAsItWas();
    void flatListUnreachableFails_data();
    void flatListUnreachableFails();

private:
    RepositoryHarness& h() { return *m_harness; }
    // Runs to the end; `cancelWhen` sees the latest progress before each request.
    PreparationRun prepare(std::function<bool(const PreparationProgress&)> cancelWhen = {});
    // Every request is answered by a closed connection, as behind a dead link.
    bool cutTheLink();
    // Counts logged requests whose path starts with the prefix, so one prefix can cover several
    // endpoints.
    std::size_t requestCount(const QString& prefix) { return h().requestsTo(prefix).size(); }
    // Sets the view and the meter pref as the meter screen would, then saves today's value through
    // a fresh repository's writes.
    bool saveToday(const QString& meter, double value, bool flatMeter);

    std::unique_ptr<RepositoryHarness> m_harness;
};

void PropertyPreparationTest::init()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // The reader starts from the property list, as the screen does.
    QVERIFY(QCoro::waitFor(h().repository()->getLSListe("", true)).list);
    // Drops the login and property-list requests from the log, so the counts in each test cover
    // the preparation only.
    QVERIFY(h().service.clearRequests());
}

PreparationRun
PropertyPreparationTest::prepare(std::function<bool(const PreparationProgress&)> cancelWhen)
{
    PreparationRun run;
    const PreparationRequest request{lsNr1001, DemoAccounts::reader.login, true};
    // The progress callback appends every report. The cancel callback gets the latest report, or a
    // default one before the first, and never cancels when cancelWhen is empty.
    run.outcome = QCoro::waitFor(PropertyPreparation::run(
        h().context, request, [&run](const PreparationProgress& p) { run.progress.push_back(p); },
        [&run, &cancelWhen] {
            return cancelWhen &&
                   cancelWhen(run.progress.empty() ? PreparationProgress{} : run.progress.back());
        }));
    return run;
}

bool PropertyPreparationTest::cutTheLink()
{
    // Path "*" with Drop: every endpoint, the session check included, gets its connection closed.
    ServiceFault dead;
    dead.path = "*";
    dead.kind = ServiceFault::Kind::Drop;
    return h().service.setFault(dead);
}

bool PropertyPreparationTest::saveToday(const QString& meter, double value, bool flatMeter)
{
    h().zaehlerView = flatMeter;
    h().prefs->setString(PrefKey::zaehlerIdent, meter);
    return QCoro::waitFor(h().repository()->writes().saveZW(meter, today, value));
}

// After a full run, the prepared data must be enough for every screen while no request gets
// through, and readings saved meanwhile must reach the service later.
void PropertyPreparationTest::preparedPropertyIsWholeWhenTheLinkIsDead()
{
    const PreparationRun run = prepare();
    QCOMPARE(run.outcome.end, End::Prepared);
    QCOMPARE(run.outcome.missingMeters, QStringList());
    QCOMPARE(run.outcome.missingFlats, QStringList());
    QVERIFY(!run.progress.empty());
    // Neither flat nor meter counts may ever go down between two reports.
    for (std::size_t i = 1; i < run.progress.size(); ++i) {
        QVERIFY(run.progress[i].flatsDone >= run.progress[i - 1].flatsDone);
        QVERIFY(run.progress[i].metersDone >= run.progress[i - 1].metersDone);
    }
    const PreparationProgress last = run.progress.back();
    QCOMPARE(last.flatsTotal, 4);
    QCOMPARE(last.flatsDone, last.flatsTotal);
    QCOMPARE(last.metersDone, last.metersTotal);
    // Each meter's readings and period asked once (the prefixes cover both views).
    QCOMPARE(requestCount("/Verbrauch/ListeZaehler"), std::size_t(last.metersTotal));
    QCOMPARE(requestCount("/Verbrauch/GueltigerZeitraum"), std::size_t(last.metersTotal));
    const auto mark = PreparedProperties(h().store).of(lsNr1001);
    QVERIFY(mark);
    QCOMPARE(mark->missingMeters, 0);
    // The mark was written by this run: its time is less than a minute old, and missingMeters is 0
    // because nothing failed.
    QVERIFY(mark->preparedAt.secsTo(QDateTime::currentDateTime()) < 60);

    // From here on, every request fails, so each list the screens get must come from what the
    // preparation cached.
    QVERIFY(cutTheLink());
    // The reader walks the lsNr1001 as the screens do, each row opened in turn.
    h().zaehlerView = true;
    auto screens = h().repository();
    h().prefs->setString(PrefKey::lsNr, lsNr1001);
    // refresh is true, yet the answer must still come from the cache, marked offline, and hold all
    // four flats.
    const auto flats = QCoro::waitFor(screens->getWohnungen(lsNr1001, true));
    QVERIFY(fromCache(flats));
    QCOMPARE(int(flats.list->wohnung.size()), last.flatsTotal);
    QStringList flatMeters;
    for (const WohnungModel& flat : flats.list->wohnung) {
        h().prefs->setString(PrefKey::wohnungIdent, *flat.ident);
        const auto meters = QCoro::waitFor(screens->getZaehler(*flat.ident, true));
        QVERIFY2(fromCache(meters), qPrintable(*flat.ident));
        for (const ZaehlerModel& meter : meters.list->zaehler) {
            h().prefs->setString(PrefKey::zaehlerIdent, *meter.ident);
            QVERIFY2(fromCache(QCoro::waitFor(screens->getListeZaehlerWerte(*meter.ident, true))),
                     qPrintable(*meter.ident));
            QVERIFY2(hasBothBounds(QCoro::waitFor(screens->getGueltigerZeitraum(*meter.ident))),
                     qPrintable(*meter.ident));
            flatMeters << *meter.ident;
        }
    }
    h().zaehlerView = false;
    // Own meters are read in the other view, through a repository made after zaehlerView was
    // switched.
    auto ownScreens = h().repository();
    const auto own = QCoro::waitFor(ownScreens->getLSZaehler(lsNr1001, true));
    QVERIFY(fromCache(own));
    QStringList ownMeters;
    for (const ZaehlerModel& meter : own.list->zaehler) {
        h().prefs->setString(PrefKey::zaehlerIdent, *meter.ident);
        QVERIFY2(fromCache(QCoro::waitFor(ownScreens->getListeZaehlerLSWerte(*meter.ident, true))),
                 qPrintable(*meter.ident));
        QVERIFY2(hasBothBounds(QCoro::waitFor(ownScreens->getGueltigerZeitraum(*meter.ident))),
                 qPrintable(*meter.ident));
        ownMeters << *meter.ident;
    }
    QCOMPARE(ownMeters.size(), 3);
    // The meters walked on the screens add up to metersTotal, so the screens reached every meter
    // the preparation counted.
    QCOMPARE(int(flatMeters.size() + ownMeters.size()), last.metersTotal);

    // Readings taken behind the dead link wait in the queue and reach the service later.
    const QList<std::tuple<QString, double, bool>> saves = {
        {flatMeters[0], 101.5, true}, {flatMeters[1], 202.25, true}, {ownMeters[0], 303.0, false}};
    for (const auto& [meter, value, flatMeter] : saves) {
        QVERIFY2(saveToday(meter, value, flatMeter), qPrintable(meter));
    }
    QCOMPARE(h().store.listBox(BoxNames::saveBoxName).length(), 3);
    // The faults are cleared first so the pass can reach the service. It must send all three
    // queued readings and leave the queue empty.
    QVERIFY(h().service.clearFaults());
    const PassOutcome pass = QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(pass.accepted, 3);
    QCOMPARE(h().store.listBox(BoxNames::saveBoxName).length(), 0);
    for (const auto& [meter, value, flatMeter] : saves) {
        const auto held = h().service.readings(meter);
        QVERIFY2(!held.empty(), qPrintable(meter));
        // Each meter's first reading on the service must be today's, with the value that was
        // saved.
        QCOMPARE(QString::fromStdString(held[0]["date"].get<std::string>()), today);
        QCOMPARE(held[0]["value"].get<double>(), value);
    }
}

void PropertyPreparationTest::oneMeterFailing_data()
{
    QTest::addColumn<ServiceFault>("fault");
    ServiceFault status;
    status.path = "/Verbrauch/ListeZaehlerwert";
    status.kind = ServiceFault::Kind::Status;
    status.status = 500;
    // count 1 lets only the first matching request fail. The loops below check that exactly one
    // meter lacks its cached readings.
    status.count = 1;
    ServiceFault proxyPage = status;
    proxyPage.kind = ServiceFault::Kind::Html;
    // The same single failure, this time as an HTML page in place of an error status.
    proxyPage.status = 0;
    QTest::newRow("500") << status;
    QTest::newRow("proxy page") << proxyPage;
}

void PropertyPreparationTest::oneMeterFailing()
{
    QFETCH(ServiceFault, fault);
    QVERIFY(h().service.setFault(fault));
    const PreparationRun run = prepare();
    // One failed meter does not fail the run: it still ends Prepared, with metersDone reaching
    // metersTotal.
    QCOMPARE(run.outcome.end, End::Prepared);
    QCOMPARE(run.outcome.missingFlats, QStringList());
    QCOMPARE(run.progress.back().metersDone, run.progress.back().metersTotal);

    // The first reading list asked for is the first meter of the first flat; the rest loaded.
    KeyedBox& cache = h().store.keyedBox(BoxNames::cacheBoxName);
    const auto flats = cache.getRecord<WohnungResponse>("wohnung_" + lsNr1001);
    QVERIFY(flats);
    int loaded = 0;
    QString failed;
    for (const WohnungModel& flat : flats->wohnung) {
        const auto meters = cache.getRecord<ZaehlerResponse>("zaehler_" + *flat.ident);
        QVERIFY(meters);
        for (const ZaehlerModel& meter : meters->zaehler) {
            // Flat meters' readings are cached under "zaehlerWert_" plus the meter ident. A meter
            // without that record is the one that failed.
            if (cache.getRecord<ZaehlerWertResponse>("zaehlerWert_" + *meter.ident)) {
                ++loaded;
            } else {
                QVERIFY2(failed.isEmpty(), qPrintable(*meter.ident));
                // missingMeters names the meter by its number zNr, and by its ident only when zNr
                // is missing, so the expected name is built the same way.
                failed = meter.zNr.value_or(*meter.ident);
            }
        }
    }
    const auto own = cache.getRecord<LSZaehlerResponse>("zaehler_" + lsNr1001);
    QVERIFY(own);
    for (const ZaehlerModel& meter : own->zaehler) {
        // Own meters are cached under "zaehlerLSWert_", and each of them must be present.
        QVERIFY(cache.getRecord<ZaehlerWertResponse>("zaehlerLSWert_" + *meter.ident));
        ++loaded;
    }
    QVERIFY(!failed.isEmpty());
    QCOMPARE(run.outcome.missingMeters, QStringList{failed});
    // Every meter but the failed one was loaded, and the mark records the one that is missing.
    QCOMPARE(loaded, run.progress.back().metersTotal - 1);
    const auto mark = PreparedProperties(h().store).of(lsNr1001);
    QVERIFY(mark);
    QCOMPARE(mark->missingMeters, 1);
}

void PropertyPreparationTest::cancelLeavesTheMarkAsItWas_data()
{
    // Cancelled once this many flats and meters are done.
    QTest::addColumn<int>("flatsDone");
    QTest::addColumn<int>("metersDone");
    QTest::addColumn<bool>("preparedBefore");
    QTest::addColumn<std::size_t>("meterListsAsked"); // the flats' and the lsNr1001's own
    // Cancelled after two flats, only those two flats' meter lists were asked. Cancelled at four
    // flats and three meters, all four flat lists and the own list make 5 meter lists, and 3
    // readings requests were made.
    QTest::newRow("during the flats, never prepared") << 2 << 0 << false << std::size_t(2);
    QTest::newRow("during the meters, never prepared") << 4 << 3 << false << std::size_t(5);
    QTest::newRow("during the meters, prepared before") << 4 << 3 << true << std::size_t(5);
}

void PropertyPreparationTest::cancelLeavesTheMarkAsItWas()
{
    QFETCH(int, flatsDone);
    QFETCH(int, metersDone);
    QFETCH(bool, preparedBefore);
    QFETCH(std::size_t, meterListsAsked);
    std::optional<PreparedProperties::Mark> before;
    if (preparedBefore) {
        // One meter missing then, so that a mark written anew would differ in its count too.
        ServiceFault once;
        once.path = "/Verbrauch/ListeZaehlerwert";
        once.kind = ServiceFault::Kind::Html;
        once.count = 1;
        QVERIFY(h().service.setFault(once));
        // A first, complete run leaves a mark with one meter missing, so the cancelled run below
        // can be shown not to overwrite it.
        QCOMPARE(prepare().outcome.end, End::Prepared);
        before = PreparedProperties(h().store).of(lsNr1001);
        QVERIFY(before);
        QCOMPARE(before->missingMeters, 1);
        QVERIFY(h().service.clearRequests());
        QTest::qWait(5); // a mark written anew would carry a later time
    }

    // Cancels as soon as both counts are reached. The check runs before each request, so the
    // request that would come next is never made.
    const PreparationRun run = prepare([&](const PreparationProgress& p) {
        return p.flatsDone >= flatsDone && p.metersDone >= metersDone;
    });
    QCOMPARE(run.outcome.end, End::Cancelled);
    // The cancel takes effect at the next request: nothing asked past it.
    QCOMPARE(requestCount("/Zaehler/Liste"), meterListsAsked);
    // Exactly metersDone reading lists were asked, none past the point of cancelling.
    QCOMPARE(requestCount("/Verbrauch/ListeZaehler"), std::size_t(metersDone));
    const auto after = PreparedProperties(h().store).of(lsNr1001);
    // A cancelled run neither writes a mark nor removes one: the mark exists only if an earlier
    // run made it.
    QCOMPARE(bool(after), preparedBefore);
    if (before) {
        // Same time and same missing count, so the earlier mark was not written again.
        QCOMPARE(after->preparedAt, before->preparedAt);
        QCOMPARE(after->missingMeters, before->missingMeters);
    }
}

void PropertyPreparationTest::flatListUnreachableFails_data()
{
    QTest::addColumn<bool>("flatListCached");
    QTest::addColumn<bool>("noConnection"); // else the link is dead
    QTest::newRow("dead link, never opened") << false << false;
    QTest::newRow("dead link, flat list cached") << true << false;
    QTest::newRow("no connection, flat list cached") << true << true;
}

void PropertyPreparationTest::flatListUnreachableFails()
{
    QFETCH(bool, flatListCached);
    QFETCH(bool, noConnection);
    if (flatListCached) {
        h().prefs->setString(PrefKey::lsNr, lsNr1001);
        // Fetching the list once through the repository puts it in the cache before the link is
        // cut.
        QVERIFY(QCoro::waitFor(h().repository()->getWohnungen(lsNr1001, true)).list);
    }
    if (noConnection) {
        h().connectivity.connected = false;
    } else {
        QVERIFY(cutTheLink());
    }
    // Drops the request made while filling the cache, so the counts below cover the preparation
    // only.
    QVERIFY(h().service.clearRequests());
    const PreparationRun run = prepare();
    QCOMPARE(run.outcome.end, End::Failed);
    // A failed run leaves no mark, even when a cached flat list exists.
    QVERIFY(!PreparedProperties(h().store).of(lsNr1001));
    // An old flat list is no ground to go on from: nothing past it is asked.
    QCOMPARE(requestCount("/Zaehler/Liste"), std::size_t(0));
    // The "/Verbrauch/" prefix covers both readings and periods, so the run stopped right after
    // the flat list.
    QCOMPARE(requestCount("/Verbrauch/"), std::size_t(0));
}

QTEST_GUILESS_MAIN(PropertyPreparationTest)
#include "tst_property_preparation.moc"
