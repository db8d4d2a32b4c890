/*
 * Checks that the repository's list queries fall back to the cache when the service cannot be
 * asked. Each row gets its own harness, logged in as the reader with the property pref set. A list
 * is first fetched live, then fetched again with either connectivity off or one fault set on every
 * endpoint. The second answer must carry the cached list, the offline flag and a fetchedAt taken
 * at the first fetch. A list that was never fetched must come back offline with no list, and no
 * message may be raised.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"

#include <QTest>
#include <qcoro/qcorotask.h>

// ServiceFault is a column type of the data table, so QTest needs it declared as a metatype before
// QFETCH can take it.
Q_DECLARE_METATYPE(ServiceFault)

// The lists a screen shows when the service cannot be asked: the cache's copy, marked offline
// and with the time it was fetched, so that the screen can say how old it is.
class ListOfflineLineTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshAnswerIsOnline();
    void cachedListWhenTheServiceCannotBeAsked_data();
    void cachedListWhenTheServiceCannotBeAsked();

private:
    std::unique_ptr<RepositoryHarness> m_harness;
};

// Runs before every test function and every data row, so a fault, a cleared connection or a cache
// filled by one row never reaches the next.
void ListOfflineLineTest::init()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    QVERIFY2(m_harness->service.isRunning(), qPrintable(m_harness->service.errorString()));
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    m_harness->prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
}

void ListOfflineLineTest::freshAnswerIsOnline()
{
    auto repository = m_harness->repository();
    // The live answer must be non-empty and online both without and with refresh; the false pass
    // comes first, while nothing of this list is cached yet.
    for (const bool refresh : {false, true}) {
        const auto answer =
            QCoro::waitFor(repository->getWohnungen(DemoAccounts::propertyWithOwnMeters, refresh));
        QVERIFY(answer.list && !answer.list->wohnung.empty());
        QVERIFY(!answer.offline);
    }
}

void ListOfflineLineTest::cachedListWhenTheServiceCannotBeAsked_data()
{
    QTest::addColumn<bool>("noConnection");
    QTest::addColumn<ServiceFault>("fault"); // on every endpoint, as an outage or a proxy gives

    // Every fault here uses path "*", so the session check and the list query are both hit;
    // status, content type and body stay empty unless the kind needs them.
    const auto fault = [](ServiceFault::Kind kind, int status = 0,
                          const QByteArray& contentType = {}, const QByteArray& body = {}) {
        ServiceFault made;
        made.path = "*";
        made.kind = kind;
        made.status = status;
        made.contentType = contentType;
        made.body = body;
        return made;
    };
    // This row switches connectivity off, so its fault is only a default value that is never set
    // on the service.
    QTest::newRow("no connection") << true << ServiceFault{};
    // A non-JSON page under an error status, the kind of answer a proxy in front of the service
    // sends.
    QTest::newRow("proxy page, 502")
        << false
        << fault(ServiceFault::Kind::Raw, 502, "text/html",
                 "<html><head><title>502 Bad Gateway</title></head><body><center><h1>502 Bad "
                 "Gateway</h1></center><hr><center>nginx</center></body></html>");
    QTest::newRow("503") << false << fault(ServiceFault::Kind::Status, 503);
    // An HTML page without an error status, so an offline answer is required even when the status
    // alone looks fine.
    QTest::newRow("maintenance page, 200") << false << fault(ServiceFault::Kind::Html);
    QTest::newRow("dropped connection") << false << fault(ServiceFault::Kind::Drop);
}

void ListOfflineLineTest::cachedListWhenTheServiceCannotBeAsked()
{
    QFETCH(bool, noConnection);
    QFETCH(ServiceFault, fault);
    auto repository = m_harness->repository();
    const QString property = DemoAccounts::propertyWithOwnMeters;
    // fetchedFrom and fetchedUntil bracket the live fetch in whole seconds. The offline answer
    // comes at least 1.1 s later, so a fetchedAt inside the bracket must be the cached fetch time,
    // not the time of the offline call.
    const qint64 fetchedFrom = QDateTime::currentSecsSinceEpoch();
    const auto fresh = QCoro::waitFor(repository->getWohnungen(property, true));
    const qint64 fetchedUntil = QDateTime::currentSecsSinceEpoch();
    QVERIFY(fresh.list && !fresh.offline);
    // Later than the fetch by more than a second: a time stamped on the offline answer shows.
    QTest::qWait(1100);

    // Exactly one cause per row: the device reports no connection, or the running service answers
    // with the row's fault.
    if (noConnection) {
        m_harness->connectivity.connected = false;
    } else {
        QVERIFY(m_harness->service.setFault(fault));
    }
    // Forgets the messages from login and the live fetch, so the final check sees only what the
    // offline calls raised.
    m_harness->clearMessages();
    const auto cached = QCoro::waitFor(repository->getWohnungen(property, true));
    QVERIFY(cached.offline);
    QVERIFY(cached.list);
    // Same row count as the live answer: the whole cached list comes back, not a part of it.
    QCOMPARE(cached.list->wohnung.size(), fresh.list->wohnung.size());
    QVERIFY(cached.fetchedAt.isValid());
    QVERIFY2(cached.fetchedAt.toSecsSinceEpoch() >= fetchedFrom &&
                 cached.fetchedAt.toSecsSinceEpoch() <= fetchedUntil,
             qPrintable(cached.fetchedAt.toString(Qt::ISODateWithMs)));

    m_harness->prefs->setString(PrefKey::wohnungIdent, DemoAccounts::flatOf1001);
    // Nothing has fetched this flat's meter list before, so the cache has nothing to offer: the
    // answer is offline and has no list at all.
    const auto neverCached = QCoro::waitFor(repository->getZaehler(DemoAccounts::flatOf1001, true));
    QVERIFY(neverCached.offline);
    QVERIFY(!neverCached.list);
    // The screen's offline line tells it; no toast on top.
    QVERIFY(m_harness->messages().isEmpty());
}

// Runs without a GUI application, since only the event loop is needed for the coroutines and the
// local service.
QTEST_GUILESS_MAIN(ListOfflineLineTest)
#include "tst_list_offline_line.moc"
