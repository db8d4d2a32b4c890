/*
 * Checks how the repository hands out lists and single values: served from its cache, fetched from
 * the fake service, or given as nothing. Each test gets a new harness logged in as the demo
 * reader, runs repository coroutines to completion with QCoro::waitFor, and may inject a fault on
 * one service path first. Results are then judged by the returned list or value, the requests the
 * service recorded, the messages shown to the reader, and the cache box. Called with false, a list
 * already in the cache is returned without a request; called with true, the service is asked.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;

// Lets ServiceFault be a QTest data column.
Q_DECLARE_METATYPE(ServiceFault)

class RepositoryListsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cachedListIsServedWithoutRequest();
    void refusedRefreshKeepsCache();
    void tooLongListGivesMarker();
    void offlineWithoutCacheGivesNothing();
    void badAnswersEndInTheFailurePath_data();
    void badAnswersEndInTheFailurePath();
    void wholeHierarchyDecodes();
    void uncachedPropertyQueries();
    void validPeriodWhenTheServiceCannotBeAsked_data();
    void validPeriodWhenTheServiceCannotBeAsked();
    void unreadableDatesKeepTheRows();

private:
    std::unique_ptr<RepositoryHarness> m_harness;
};

void RepositoryListsTest::init()
{
    // A default harness; the reading tests pass their own arguments here.
    m_harness = std::make_unique<RepositoryHarness>();
    QVERIFY2(m_harness->service.isRunning(), qPrintable(m_harness->service.errorString()));
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
}

void RepositoryListsTest::cachedListIsServedWithoutRequest()
{
    // The first call fills the cache, and after the recorded requests are cleared the second call
    // sends nothing to /LS/Liste yet returns the same number of properties.
    const auto first = QCoro::waitFor(m_harness->repository()->getLSListe("", false)).list;
    QVERIFY(first && !first->ls.empty());
    QVERIFY(m_harness->service.clearRequests());
    const auto second = QCoro::waitFor(m_harness->repository()->getLSListe("", false)).list;
    QCOMPARE(second->ls.size(), first->ls.size());
    QCOMPARE(m_harness->requestsTo("/LS/Liste").size(), std::size_t(0));
}

void RepositoryListsTest::refusedRefreshKeepsCache()
{
    QVERIFY(QCoro::waitFor(m_harness->repository()->getLSListe("", false)).list);
    ServiceFault refuse;
    refuse.path = "/LS/Liste";
    refuse.kind = ServiceFault::Kind::Refuse;
    refuse.message = "Liste gesperrt";
    QVERIFY(m_harness->service.setFault(refuse));

    // A refused forced refresh gives no list and shows the service's message once as an Error.
    QVERIFY(!QCoro::waitFor(m_harness->repository()->getLSListe("", true)).list);
    const auto messages = m_harness->messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Error);
    QCOMPARE(messages[0].text, QString("Liste gesperrt"));
    // The refusal does not remove the cached record stored under "ls_ableser".
    QVERIFY(m_harness->store.keyedBox(BoxNames::cacheBoxName).getRecord<LSResponse>("ls_ableser"));
}

void RepositoryListsTest::tooLongListGivesMarker()
{
    // A second harness logged in as the admin account, whose property list is too long to be
    // returned in full.
    RepositoryHarness admin;
    QVERIFY(admin.logIn(DemoAccounts::admin.login, DemoAccounts::admin.password));
    const auto marker = QCoro::waitFor(admin.repository()->getLSListe("", true)).list;
    QVERIFY(marker);
    // Instead of the properties the result carries the "over1000" marker, an empty list and one
    // Info message.
    QCOMPARE(marker->message, QString("over1000"));
    QVERIFY(marker->ls.empty());
    const auto messages = admin.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Info);
    QVERIFY(!messages[0].text.isEmpty());
}

void RepositoryListsTest::offlineWithoutCacheGivesNothing()
{
    m_harness->connectivity.connected = false;
    // Offline with nothing cached there is no list, and no message either.
    QVERIFY(!QCoro::waitFor(m_harness->repository()->getWohnungen("1001", false)).list);
    QVERIFY(m_harness->messages().isEmpty());
}

void RepositoryListsTest::badAnswersEndInTheFailurePath_data()
{
    // The fault kind is held as an int and cast back when the fault is built.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("cachedFirst");
    QTest::newRow("not JSON, nothing cached") << int(ServiceFault::Kind::NotJson) << false;
    QTest::newRow("HTML page, cached") << int(ServiceFault::Kind::Html) << true;
    QTest::newRow("huge answer, cached") << int(ServiceFault::Kind::Huge) << true;
    QTest::newRow("dropped connection, cached") << int(ServiceFault::Kind::Drop) << true;
}

void RepositoryListsTest::badAnswersEndInTheFailurePath()
{
    QFETCH(int, kind);
    QFETCH(bool, cachedFirst);
    if (cachedFirst) {
        QVERIFY(QCoro::waitFor(m_harness->repository()->getWohnungen("1001", false)).list);
    }
    ServiceFault fault;
    fault.path = "/Wohnung/Liste";
    fault.kind = ServiceFault::Kind(kind);
    // 40 MiB is the size used by the Huge row; the other kinds ignore nothing here, they simply
    // carry the same field.
    fault.size = 40 * 1024 * 1024;
    QVERIFY(m_harness->service.setFault(fault));
    // With a cached list the old list comes back, without one there is none; either way no message
    // is shown, unlike a refusal.
    const auto result = QCoro::waitFor(m_harness->repository()->getWohnungen("1001", true)).list;
    QCOMPARE(bool(result), cachedFirst);
    if (cachedFirst) {
        QVERIFY(!result->wohnung.empty());
    }
    QVERIFY(m_harness->messages().isEmpty());
}

// Walks the whole tree, properties, flats, meters, readings and the property's own meters, setting
// the pref for each level chosen before asking for the next.
void RepositoryListsTest::wholeHierarchyDecodes()
{
    auto repository = m_harness->repository();
    const auto properties = QCoro::waitFor(repository->getLSListe("", true)).list;
    QVERIFY(properties);
    m_harness->prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    QVERIFY(
        QCoro::waitFor(repository->getWohnungen(DemoAccounts::propertyWithOwnMeters, true)).list);
    m_harness->prefs->setString(PrefKey::wohnungIdent, DemoAccounts::flatOf1001);
    const auto meters = QCoro::waitFor(repository->getZaehler(DemoAccounts::flatOf1001, true)).list;
    QVERIFY(meters && !meters->zaehler.empty());
    m_harness->prefs->setString(PrefKey::zaehlerIdent, DemoAccounts::meterOf1001);
    const auto readings =
        QCoro::waitFor(repository->getListeZaehlerWerte(DemoAccounts::meterOf1001, true)).list;
    QVERIFY(readings && !readings->zwList.empty());
    const auto ownMeters =
        QCoro::waitFor(repository->getLSZaehler(DemoAccounts::propertyWithOwnMeters, true)).list;
    QVERIFY(ownMeters && !ownMeters->zaehler.empty());
    QVERIFY(m_harness->messages().isEmpty());
}

// The GUID from lsGUID is sent to /box/datenpunkt; the single request body must be exactly {"ID":
// guid}, compared as dumped ordered JSON so field name and order matter.
void RepositoryListsTest::uncachedPropertyQueries()
{
    auto repository = m_harness->repository();
    const auto [guid, found] =
        QCoro::waitFor(repository->lsGUID(DemoAccounts::propertyWithDataPoint));
    QVERIFY(found);
    QVERIFY(m_harness->service.clearRequests());
    const auto dataPoints = QCoro::waitFor(repository->getDatenpunkt(guid));
    QVERIFY(dataPoints && !dataPoints->dp.empty());
    const auto sent = m_harness->requestsTo("/box/datenpunkt");
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0]["body"].dump(), nlohmann::ordered_json({{"ID", guid.toStdString()}}).dump());

    // getGueltigerZeitraum is asked with the property set in lsNr.
    m_harness->prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    const auto period = QCoro::waitFor(repository->getGueltigerZeitraum(DemoAccounts::meterOf1001));
    QVERIFY(period && period->contains("Von") && period->contains("Bis"));

    m_harness->connectivity.connected = false;
    QVERIFY(m_harness->service.clearRequests());
    // Offline, lsGUID answers {"offline", false} and sends no request to /LS/GUID.
    const auto offline = QCoro::waitFor(repository->lsGUID(DemoAccounts::propertyWithDataPoint));
    QCOMPARE(offline, (std::pair<QString, bool>{"offline", false}));
    QCOMPARE(m_harness->requestsTo("/LS/GUID").size(), std::size_t(0));
}

void RepositoryListsTest::validPeriodWhenTheServiceCannotBeAsked_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<ServiceFault>("fault");
    // Whether the period fetched earlier is returned; when false, nothing is returned.
    QTest::addColumn<bool>("cachedAnswer"); // else nothing

    const auto fault = [](ServiceFault::Kind kind, int status = 0, const QByteArray& body = {}) {
        ServiceFault made;
        made.path = "/Verbrauch/GueltigerZeitraum";
        made.kind = kind;
        made.status = status;
        made.body = body;
        return made;
    };
    // The offline row needs no fault; its empty path skips setFault.
    QTest::newRow("offline") << true << ServiceFault{} << true;
    QTest::newRow("connection dropped") << false << fault(ServiceFault::Kind::Drop) << true;
    QTest::newRow("503") << false << fault(ServiceFault::Kind::Status, 503) << true;
    QTest::newRow("500 with a refusing envelope")
        << false << fault(ServiceFault::Kind::Raw, 500, R"({"bSuccess": false})") << true;
    QTest::newRow("maintenance page") << false << fault(ServiceFault::Kind::Html) << true;
    // The service's own no: the cached period no longer holds.
    QTest::newRow("refused") << false << fault(ServiceFault::Kind::Refuse) << false;
}

void RepositoryListsTest::validPeriodWhenTheServiceCannotBeAsked()
{
    QFETCH(bool, offline);
    QFETCH(ServiceFault, fault);
    QFETCH(bool, cachedAnswer);
    // Two writable meters: the first is fetched online to fill the cache, the second is never
    // fetched and so has no cached period.
    const auto meters = m_harness->writableMeters(2);
    QCOMPARE(meters.size(), std::size_t(2));
    const QString fetched = meters[0].ident;
    const QString neverFetched = meters[1].ident;
    m_harness->prefs->setString(PrefKey::lsNr, meters[0].lsNr);
    auto repository = m_harness->repository();
    const auto online = QCoro::waitFor(repository->getGueltigerZeitraum(fetched));
    QVERIFY(online && online->contains("Von") && online->contains("Bis"));

    // The offline row cuts connectivity; the other rows stay online and meet the injected fault.
    m_harness->connectivity.connected = !offline;
    if (!fault.path.isEmpty()) {
        QVERIFY(m_harness->service.setFault(fault));
    }
    QVERIFY(m_harness->service.clearRequests());
    // When a cached answer is expected its Von and Bis must match the online answer exactly.
    const auto later = QCoro::waitFor(repository->getGueltigerZeitraum(fetched));
    QCOMPARE(bool(later), cachedAnswer);
    if (cachedAnswer) {
        for (const char* bound : {"Von", "Bis"}) {
            QCOMPARE(QString::fromStdString(later->value(bound, "")),
                     QString::fromStdString(online->value(bound, "")));
        }
    }
    // The meter never fetched gives nothing in every row, since there is no cache to fall back on.
    QVERIFY(!QCoro::waitFor(repository->getGueltigerZeitraum(neverFetched)));
    if (offline) {
        // Offline, not even one request reaches the period endpoint.
        QCOMPARE(m_harness->requestsTo("/Verbrauch/GueltigerZeitraum").size(), std::size_t(0));
    }
}

void RepositoryListsTest::unreadableDatesKeepTheRows()
{
    // One meter without a usable date, one read today: the list still comes, the second
    // marked read, the first not.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    ServiceFault odd;
    odd.path = "/Zaehler/Liste";
    odd.kind = ServiceFault::Kind::Raw;
    // Raw answer with three meters: an empty date, an impossible date (31 February) and today's
    // date.
    odd.body = QByteArray(R"({"bSuccess": true, "Zaehler": [)") +
               R"({"Ident": "Z-odd-1", "AblesungLetzte": ""},)" +
               R"({"Ident": "Z-odd-2", "AblesungLetzte": "31.02.2026"},)" +
               R"({"Ident": "Z-odd-3", "AblesungLetzte": ")" + today.toUtf8() + R"("}]})";
    QVERIFY(m_harness->service.setFault(odd));
    m_harness->prefs->setString(PrefKey::wohnungIdent, "W-odd");
    const auto meters = QCoro::waitFor(m_harness->repository()->getZaehler("W-odd", true)).list;
    QVERIFY(meters);
    // All three rows are kept and in order, with status 0 for both unusable dates and 1 for the
    // one read today.
    QCOMPARE(meters->zaehler.size(), std::size_t(3));
    QCOMPARE(meters->zaehler[0].status, 0);
    QCOMPARE(meters->zaehler[1].status, 0);
    QCOMPARE(meters->zaehler[2].status, 1);
}

QTEST_GUILESS_MAIN(RepositoryListsTest)
#include "tst_repository_lists.moc"
