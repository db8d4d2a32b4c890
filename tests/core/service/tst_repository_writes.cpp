/*
 * Tests the repository's write path against a running reference service held by a fresh harness
 * for each test. Saves and deletes made offline go into the save queue box and update the cached
 * reading list. Resubmission passes drain that queue and report counts and German user messages.
 * Accepted online saves record their property in the take-over box. init() logs in as the demo
 * reader, and save() sets the property preference before each write. Tests switch the network
 * through h().connectivity.connected and read results back from the store boxes and the service's
 * recorded readings and requests.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/InFlightJournal.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QFile>
#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;

namespace {
// Both dates use the dd.MM.yyyy form that queued posts and the cache compare against. They are
// computed once when the program starts.
const QString today = QDate::currentDate().toString("dd.MM.yyyy");
const QString yesterday = QDate::currentDate().addDays(-1).toString("dd.MM.yyyy");

// Converts the queued post at index to JSON so a test can index its fields, such as
// post["Zaehlerwert"]["Wert"].
nlohmann::ordered_json queued(LocalStore& store, int index)
{
    return storeValueToJson(store.listBox(BoxNames::saveBoxName).getAt(index));
}
} // namespace

class RepositoryWritesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void offlineSaveQueuesAndShowsInCachedList();
    void onlyTheOldestEntryIsReplaced();
    void offlineDeleteQueuesMinusOne();
    void acceptedWritesKeepTheCachedListInStep_data();
    void acceptedWritesKeepTheCachedListInStep();
    void resubmissionCountsAcceptedPosts();
    void allAcceptedToastsSuccess();
    void olderQueuedValueNeverOverwritesNewer();
    void failedResendStopsThePass();
    void secondPassEndsAtOnce();
    void acceptedSavesRecordThePropertyOnce();
    void requestWithoutAnswerIsQueued();
    void inFlightPostsAreRecovered();
    void takeOverAndUpload();

private:
    // Dereferences the harness built by init(), so it is valid only inside a test.
    RepositoryHarness& h() { return *m_harness; }
    int queueLength() { return h().store.listBox(BoxNames::saveBoxName).length(); }
    bool save(const QString& lsNr, const char* meter, const QString& date, double value);
    // Replaced in each init(), which destroys the previous test's harness, so no store, session or
    // fault carries over.
    std::unique_ptr<RepositoryHarness> m_harness;
};

void RepositoryWritesTest::init()
{
    // The 3000 is the transfer time-out in milliseconds that requestWithoutAnswerIsQueued relies
    // on.
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    // On failure the service's own error text is printed, because no test can run without it.
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // The default property for tests that do not go through save().
    h().prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
}

bool RepositoryWritesTest::save(const QString& lsNr, const char* meter, const QString& date,
                                double value)
{
    // Set before the write so that consecutive saves can target different properties, as
    // resubmissionCountsAcceptedPosts does with 1001 and 9999.
    h().prefs->setString(PrefKey::lsNr, lsNr);
    // waitFor runs the event loop until the coroutine finishes and yields its bool result.
    return QCoro::waitFor(h().repository()->writes().saveZW(meter, date, value));
}

void RepositoryWritesTest::offlineSaveQueuesAndShowsInCachedList()
{
    auto repository = h().repository();
    // Fetched while online so the cache holds this meter's list, which the offline save must
    // update in place.
    QVERIFY(QCoro::waitFor(repository->getListeZaehlerWerte(DemoAccounts::meterOf1001, true)).list);
    h().connectivity.connected = false;
    // Cleared so that only the offline notice is counted below.
    h().clearMessages();

    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 12.5));
    QCOMPARE(queueLength(), 1);
    const auto post = queued(h().store, 0);
    // The dumps are compared as strings, so both key order (Datum before Wert) and the number's
    // type must match exactly.
    QCOMPARE(post["Zaehlerwert"].dump(),
             nlohmann::ordered_json({{"Datum", today.toStdString()}, {"Wert", 12.5}}).dump());
    QVERIFY(post["IsZaehler"] == true);
    QVERIFY(post["IdentZaehler"] == DemoAccounts::meterOf1001);

    const auto cached =
        h().store.keyedBox(BoxNames::cacheBoxName)
            .getRecord<ZaehlerWertResponse>(QString("zaehlerWert_") + DemoAccounts::meterOf1001);
    // The offline reading appears at the front of zwList, where the newest reading sits.
    QCOMPARE(cached->zwList.front().date, today);
    QCOMPARE(cached->zwList.front().zWert, 12.5);
    const auto messages = h().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("Übermittlung wurde offline gespeichert und wird "
                                       "automatisch durchgeführt sobald Ihre Verbindung stabil "
                                       "ist"));
}

// Offline, a save replaces a queued post only when the oldest one has the same meter and date;
// otherwise it is appended. Trace: A1 gives [A1], A2 replaces it to give [A2], B3 gives [A2,B3],
// and B4 gives [A2,B3,B4], since B3 is not the oldest.
void RepositoryWritesTest::onlyTheOldestEntryIsReplaced()
{
    h().connectivity.connected = false;
    QVERIFY(save("1001", "Z-A", today, 1.0));
    QVERIFY(save("1001", "Z-A", today, 2.0)); // same meter and date as the oldest: replaced
    QCOMPARE(queueLength(), 1);
    QVERIFY(save("1001", "Z-B", today, 3.0));
    QVERIFY(save("1001", "Z-B", today, 4.0)); // not the oldest: appended
    QCOMPARE(queueLength(), 3);
    QCOMPARE(queued(h().store, 0)["Zaehlerwert"]["Wert"].get<double>(), 2.0);
}

// An offline delete is queued as a save whose value is -1, and the cached list shows -1 at once.
void RepositoryWritesTest::offlineDeleteQueuesMinusOne()
{
    auto repository = h().repository();
    QVERIFY(QCoro::waitFor(repository->getListeZaehlerWerte(DemoAccounts::meterOf1001, true)).list);
    h().connectivity.connected = false;
    QVERIFY(QCoro::waitFor(repository->writes().deleteZW(DemoAccounts::meterOf1001, today)));
    const auto post = queued(h().store, 0);
    // The queued -1 must be serialized as an integer, not as -1.0.
    QVERIFY(post["Zaehlerwert"]["Wert"].is_number_integer());
    QCOMPARE(post["Zaehlerwert"]["Wert"].get<int>(), -1);
    const auto cached =
        h().store.keyedBox(BoxNames::cacheBoxName)
            .getRecord<ZaehlerWertResponse>(QString("zaehlerWert_") + DemoAccounts::meterOf1001);
    QCOMPARE(cached->zwList.front().zWert, -1.0);
}

void RepositoryWritesTest::acceptedWritesKeepTheCachedListInStep_data()
{
    // Each write: days back from today and the value; -1 deletes.
    QTest::addColumn<QList<QPair<int, double>>>("writes");
    QTest::newRow("a new newest reading") << QList<QPair<int, double>>{{0, 5.5}};
    QTest::newRow("between older ones") << QList<QPair<int, double>>{{0, 5.5}, {20, 4.0}};
    QTest::newRow("the same day again") << QList<QPair<int, double>>{{0, 5.5}, {0, 6.5}};
    QTest::newRow("saved, then deleted") << QList<QPair<int, double>>{{1, 5.5}, {1, -1}};
}

// Each row's writes run online and are accepted. The cache, rendered as "date value" lines, must
// then equal the service's readings line for line, in the same order.
void RepositoryWritesTest::acceptedWritesKeepTheCachedListInStep()
{
    // The meter's screen may be gone before the answer, so nothing refreshes the list: opened
    // again, the meter is served from the cache, which must match the service.
    using Writes = QList<QPair<int, double>>;
    QFETCH(Writes, writes);
    const char* meter = DemoAccounts::meterOf1001;
    QVERIFY(QCoro::waitFor(h().repository()->getListeZaehlerWerte(meter, true)).list);
    for (const auto& [daysBack, value] : writes) {
        const QString date = QDate::currentDate().addDays(-daysBack).toString("dd.MM.yyyy");
        QVERIFY(value == -1 ? QCoro::waitFor(h().repository()->writes().deleteZW(meter, date))
                            : save("1001", meter, date, value));
    }
    QStringList held;
    // Both lists are rendered the same way through QString::number, so for example 5.5 gives "5.5"
    // on each side.
    for (const auto& reading : h().service.readings(meter)) {
        held << QString::fromStdString(reading["date"].get<std::string>()) + " " +
                    QString::number(reading["value"].get<double>());
    }
    QStringList cached;
    const auto list = h().store.keyedBox(BoxNames::cacheBoxName)
                          .getRecord<ZaehlerWertResponse>(QString("zaehlerWert_") + meter);
    for (const auto& reading : list->zwList) {
        cached << reading.date.value_or(QString()) + " " + QString::number(*reading.zWert);
    }
    QCOMPARE(cached, held);
}

// Three posts are queued. The two for 9999 are refused and stay queued, and the one for 1001 is
// accepted, which gives accepted 1, refused 2, waiting 2 and sendable 0.
void RepositoryWritesTest::resubmissionCountsAcceptedPosts()
{
    h().connectivity.connected = false;
    // The reader may not write to 9999: the service refuses those two.
    QVERIFY(save("9999", "Z-X", today, 1.0));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 77.25));
    QVERIFY(save("9999", "Z-Y", today, 3.0));
    h().connectivity.connected = true;
    h().clearMessages();

    const PassOutcome outcome = QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 2);
    QCOMPARE(outcome.kind, PassOutcome::Kind::Completed);
    QCOMPARE(outcome.accepted, 1);
    QCOMPARE(outcome.refused, 2);
    QCOMPARE(outcome.waiting, 2);
    QCOMPARE(outcome.sendable, 0); // refused posts wait for the reader
    const auto messages = h().messages();
    QCOMPARE(messages.size(), 2);
    // The refusal error comes before the success count.
    QCOMPARE(messages[0].kind, Kind::Error);
    QCOMPARE(messages[0].text,
             QString("2 Werte wurden vom Dienst abgelehnt – siehe „Ausstehende Werte“."));
    QCOMPARE(messages[1].kind, Kind::Info);
    QCOMPARE(messages[1].text, QString("1 Werte erfolgreich übertragen!"));
    const auto stored = h().service.readings(DemoAccounts::meterOf1001);
    // The resent value is now the newest reading at the service.
    QCOMPARE(stored[0]["value"].get<double>(), 77.25);
}

// Both queued posts are accepted, so the queue empties and only the all-sent message follows.
void RepositoryWritesTest::allAcceptedToastsSuccess()
{
    h().connectivity.connected = false;
    QVERIFY(save("1001", DemoAccounts::meterOf1001, yesterday, 50.0));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 51.0));
    h().connectivity.connected = true;
    h().clearMessages();
    const PassOutcome outcome = QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 0);
    QCOMPARE(outcome.kind, PassOutcome::Kind::Completed);
    QCOMPARE(outcome.accepted, 2);
    QCOMPARE(outcome.waiting, 0);
    QCOMPARE(h().messages().last().text,
             QString("Alle gespeicherten Werte erfolgreich Übertragen!"));
    // A resent post does not record its property for take-over.
    QCOMPARE(h().store.listBox(BoxNames::zwUebernahmeBoxName).length(), 0);
}

// Queued posts are sent in order, so the later entry for a date wins. Here yesterday 5.0, today
// 1.0 and today 2.0 leave the service holding 2.0 for today.
void RepositoryWritesTest::olderQueuedValueNeverOverwritesNewer()
{
    h().connectivity.connected = false;
    QVERIFY(save("1001", DemoAccounts::meterOf1001, yesterday, 5.0));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 1.0));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 2.0)); // not the oldest: appended
    QCOMPARE(queueLength(), 3);
    h().connectivity.connected = true;
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 0);
    auto stored = h().service.readings(DemoAccounts::meterOf1001);
    QCOMPARE(stored[0]["date"].get<std::string>(), today.toStdString());
    QCOMPARE(stored[0]["value"].get<double>(), 2.0);

    // Queued offline, then saved again online: the queued older value is dropped.
    h().connectivity.connected = false;
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 3.0));
    h().connectivity.connected = true;
    // An accepted online save drops the older queued value for the same meter and date instead of
    // leaving it to be sent later.
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 4.0));
    QCOMPARE(queueLength(), 0);
    stored = h().service.readings(DemoAccounts::meterOf1001);
    QCOMPARE(stored[0]["value"].get<double>(), 4.0);
}

// Every answer from the save path is made unparseable, so the pass stops at the first post and
// reports NotDelivered with both posts still sendable.
void RepositoryWritesTest::failedResendStopsThePass()
{
    h().connectivity.connected = false;
    QVERIFY(save("1001", DemoAccounts::meterOf1001, yesterday, 50.0));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 51.0));
    h().connectivity.connected = true;
    ServiceFault fault;
    fault.path = "/Verbrauch/SpeichernZaehlerwert";
    fault.kind = ServiceFault::Kind::NotJson;
    QVERIFY(h().service.setFault(fault));
    h().clearMessages();
    const PassOutcome outcome = QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(outcome.kind, PassOutcome::Kind::NotDelivered);
    QCOMPARE(queueLength(), 2);
    QCOMPARE(outcome.sendable, 2);
    // The reader asked: he hears that nothing went and how much waits.
    const auto messages = h().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Error);
    QCOMPARE(messages[0].text, QString("Dienst nicht erreichbar – 2 Werte warten"));
}

// Two repository objects share one store. A pass asked for while another runs returns Busy at once
// and sends nothing.
void RepositoryWritesTest::secondPassEndsAtOnce()
{
    h().connectivity.connected = false;
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 60.0));
    h().connectivity.connected = true;
    // Cleared so that the request count below covers only these passes.
    QVERIFY(h().service.clearRequests());
    auto first = h().repository();
    auto second = h().repository();
    // QCoro tasks start eagerly, so the first pass is already under way before the second is asked
    // for.
    auto running = first->checkForConnectionAndTrySubmit();
    QCOMPARE(QCoro::waitFor(second->checkForConnectionAndTrySubmit()).kind,
             PassOutcome::Kind::Busy);
    QCoro::waitFor(std::move(running));
    // The single request shows that the Busy pass sent nothing.
    QCOMPARE(h().requestsTo("/Verbrauch/Speichern").size(), std::size_t(1));
    QCOMPARE(queueLength(), 0);
}

// Three accepted saves to the same property leave a single take-over entry. Repeated saves do not
// add duplicates.
void RepositoryWritesTest::acceptedSavesRecordThePropertyOnce()
{
    for (double value : {10.0, 11.0, 12.0}) {
        QVERIFY(save("1001", DemoAccounts::meterOf1001, today, value));
    }
    QCOMPARE(h().messages().last().text, QString("Speichern Erfolgreich"));
    auto& takeOver = h().store.listBox(BoxNames::zwUebernahmeBoxName);
    QCOMPARE(takeOver.length(), 1);
    // The entry is the property number stored as a string.
    QCOMPARE(*takeOver.getAt(0).as<QString>(), QString("1001"));
    QCOMPARE(queueLength(), 0);
}

// The service stalls for longer than the time-out. The save still returns true, because the post
// ends up in the queue and the in-flight journal is left empty.
void RepositoryWritesTest::requestWithoutAnswerIsQueued()
{
    ServiceFault slow;
    slow.path = "/Verbrauch/SpeichernZaehlerwert";
    slow.kind = ServiceFault::Kind::Delay;
    slow.delayMs = 10000; // longer than the harness's 3 s transfer time-out
    QVERIFY(h().service.setFault(slow));
    QVERIFY(save("1001", DemoAccounts::meterOf1001, today, 99.0));
    QCOMPARE(queueLength(), 1);
    QCOMPARE(h().store.listBox(InFlightJournal::boxName).length(), 0);
}

// Recovery moves every recorded post from the journal into the queue in recorded order and returns
// how many it moved. The journal is then empty, so a second recovery returns 0.
void RepositoryWritesTest::inFlightPostsAreRecovered()
{
    InFlightJournal journal(h().store);
    journal.record(StoreMap{{"IdentZaehler", "Z-1"}});
    journal.record(StoreMap{{"IdentZaehler", "Z-2"}});
    QCOMPARE(InFlightJournal::recover(h().store), 2);
    QCOMPARE(queueLength(), 2);
    QVERIFY(queued(h().store, 1)["IdentZaehler"] == "Z-2");
    QCOMPARE(InFlightJournal::recover(h().store), 0);
}

// Online take-over yields true, and offline take-over yields nullopt rather than false. The upload
// stores the file's bytes unchanged, and a password the service rejects yields false with the
// service's text in the message.
void RepositoryWritesTest::takeOverAndUpload()
{
    auto repository = h().repository();
    QCOMPARE(
        QCoro::waitFor(repository->uebernahmeZaehlerwerte(DemoAccounts::propertyWithOwnMeters)),
        std::optional<bool>(true));
    QCOMPARE(h().messages().last().text, QString("Ablesewerte erfolgreich übernommen"));

    QFile file(h().dir.filePath("meter.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Zaehler;Wert\n1;2\n");
    file.close();
    DatenpunktModel point;
    point.ftpUser = QString(DemoAccounts::dataPointUser);
    point.ftpPass = QString(DemoAccounts::dataPointPassword);
    QCOMPARE(QCoro::waitFor(repository->vBoxUpload(point, file.fileName())),
             std::optional<bool>(true));
    const auto uploads = h().service.uploads();
    QCOMPARE(uploads.size(), std::size_t(1));
    // The service reports where it wrote the upload, and the bytes read from there must equal what
    // was written.
    QFile stored(QString::fromStdString(uploads[0]["file"].get<std::string>()));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), QByteArray("Zaehler;Wert\n1;2\n"));

    // The service answers 500 with its message in the envelope.
    point.ftpPass = QString("wrong/../pass");
    QCOMPARE(QCoro::waitFor(repository->vBoxUpload(point, file.fileName())),
             std::optional<bool>(false));
    QCOMPARE(h().messages().last().text,
             QString("Upload Fehlgeschlagen: Upload abgelehnt: Zugangsdaten ungültig."));

    h().connectivity.connected = false;
    QCOMPARE(
        QCoro::waitFor(repository->uebernahmeZaehlerwerte(DemoAccounts::propertyWithOwnMeters)),
        std::nullopt);
}

// Runs with a QCoreApplication, because nothing here needs a GUI.
QTEST_GUILESS_MAIN(RepositoryWritesTest)
#include "tst_repository_writes.moc"
