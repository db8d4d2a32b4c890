// What becomes of a reading when the answer is not a plain yes: only the service's own no ends
// it; everything a real network gives instead keeps it for later.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/InFlightJournal.h"
#include "service/WriteLane.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;
using Outcome = WriteResult::Outcome;

namespace {
// Built once when the test binary loads; write() uses it as the reading date and serviceValue()
// looks for it in the service's "date" field, so both sides need this same dd.MM.yyyy form.
const QString today = QDate::currentDate().toString("dd.MM.yyyy");
// The exact Info text the repository shows when it keeps a reading for later; notDeliveredIsQueued
// compares it for equality, so any change of wording in the repository must be made here too.
const QString offlineNotice = "Übermittlung wurde offline gespeichert und wird automatisch "
                              "durchgeführt sobald Ihre Verbindung stabil ist";

// Every other field keeps ServiceFault's default, so callers set status, body, delay or message on
// the returned copy afterwards.
ServiceFault saveFault(ServiceFault::Kind kind,
                       const char* endpoint = "/Verbrauch/SpeichernZaehlerwert")
{
    ServiceFault fault;
    fault.path = endpoint;
    fault.kind = kind;
    return fault;
}

// A Raw fault answers the save endpoint with exactly this status and body; it covers answers that
// look like JSON but are not the service's plain envelope.
ServiceFault rawAnswer(int status, const QByteArray& body)
{
    ServiceFault fault = saveFault(ServiceFault::Kind::Raw);
    fault.status = status;
    fault.body = body;
    return fault;
}
} // namespace

// Lets QTest::addColumn<ServiceFault> and QFETCH carry the struct through data rows.
Q_DECLARE_METATYPE(ServiceFault)

class ReadingDeliveryTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void notDeliveredIsQueued_data();
    void notDeliveredIsQueued();
    void refusalIsShownAndNotKept_data();
    void refusalIsShownAndNotKept();
    void newestPressWinsOverAReplacementAtTheFront();
    void valueQueuedWhileAnOlderIsInFlightSurvives();
    void recoveryDoesNotQueueTwice();
    void sessionIdNeverRestsOnDisk();

private:
    // Valid in every slot because QtTest runs init() before each test function.
    RepositoryHarness& h() { return *m_harness; }
    // Every write is dated today, made by the demo reader and filed under the property with its
    // own meters; isZaehler false is used for the property-level meter in
    // newestPressWinsOverAReplacementAtTheFront.
    ReadingWrite write(const char* meter, double value, bool isZaehler = true) const;
    // Blocks until writeReading's task finishes, so the outcome and the queue are settled when it
    // returns.
    WriteResult press(const ReadingWrite& write);
    // The save box is the stored queue of posts still waiting for delivery; its length is what the
    // tests count.
    int queueLength() { return h().store.listBox(BoxNames::saveBoxName).length(); }
    double serviceValue(const char* meter);
    std::unique_ptr<RepositoryHarness> m_harness;
};

void ReadingDeliveryTest::init()
{
    // A fresh harness for each test keeps queue, journal, faults and messages from leaking between
    // rows; 2000 is the 2 s transfer time-out that the delay rows go past.
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 2000);
    // If the fake service could not start, its error string is shown instead of a bare failure.
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    // Each test begins logged in, so a session already exists before any fault is set.
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
}

ReadingWrite ReadingDeliveryTest::write(const char* meter, double value, bool isZaehler) const
{
    ReadingWrite write;
    write.identZaehler = meter;
    write.datum = today;
    write.wert = value;
    write.isZaehler = isZaehler;
    write.lsNr = DemoAccounts::propertyWithOwnMeters;
    write.loginname = DemoAccounts::reader.login;
    return write;
}

WriteResult ReadingDeliveryTest::press(const ReadingWrite& write)
{
    return QCoro::waitFor(h().repository()->writeReading(write));
}

double ReadingDeliveryTest::serviceValue(const char* meter)
{
    // Returns the value of the first of the meter's readings dated today, or -1 when there is
    // none; the tests compare against positive values, so -1 can never pass by mistake.
    const auto readings = h().service.readings(meter);
    for (const auto& reading : readings) {
        if (reading["date"] == today.toStdString()) {
            return reading["value"].get<double>();
        }
    }
    return -1;
}

// Each row is a way the save can fail without the service itself saying no to the value, and every
// row must end with the reading queued.
void ReadingDeliveryTest::notDeliveredIsQueued_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<bool>("expireSession");

    ServiceFault timeout = saveFault(ServiceFault::Kind::Delay);
    // 6000 ms is well past the 2000 ms the harness allows, so the client gives up before the
    // service answers.
    timeout.delayMs = 6000; // beyond the 2 s transfer time-out
    ServiceFault unavailable = saveFault(ServiceFault::Kind::Status);
    unavailable.status = 503;
    // A refusal whose message names the lost session is treated like a missing session and not
    // like a no to the value.
    ServiceFault sessionGone = saveFault(ServiceFault::Kind::Refuse);
    sessionGone.message = "Check Session failed: No Session";

    // Status 200 with JSON that has no bSuccess envelope, and then one whose flag is the string
    // "true" instead of a boolean; neither counts as an acceptance.
    QTest::newRow("proxy's JSON") << rawAnswer(200, R"({"error": "upstream timed out"})") << false;
    QTest::newRow("flag as text") << rawAnswer(200, R"({"bSuccess": "true"})") << false;
    QTest::newRow("maintenance page") << saveFault(ServiceFault::Kind::Html) << false;
    QTest::newRow("not JSON") << saveFault(ServiceFault::Kind::NotJson) << false;
    QTest::newRow("503") << unavailable << false;
    // Even a refusing envelope does not make this a refusal when the status is 500; compare the
    // 400 row in refusalIsShownAndNotKept, which is refused.
    QTest::newRow("500 with a refusing envelope")
        << rawAnswer(500, R"({"bSuccess": false, "sMessage": "Interner Fehler"})") << false;
    QTest::newRow("connection dropped") << saveFault(ServiceFault::Kind::Drop) << false;
    QTest::newRow("time-out") << timeout << false;
    QTest::newRow("session no longer open") << sessionGone << false;
    // A default ServiceFault has an empty path, which the test reads as "set no fault"; this row
    // expires the session instead.
    QTest::newRow("session expired on the service") << ServiceFault{} << true;
}

void ReadingDeliveryTest::notDeliveredIsQueued()
{
    QFETCH(ServiceFault, fault);
    QFETCH(bool, expireSession);
    // The empty path of the session row's fault marks that no fault is to be injected.
    if (!fault.path.isEmpty()) {
        QVERIFY(h().service.setFault(fault));
    }
    if (expireSession) {
        // expireSessions reports how many sessions it dropped; above zero proves the reader's
        // session is really gone.
        QVERIFY(h().service.expireSessions() > 0);
    }
    // Messages from logging in are cleared so only those caused by this press are checked.
    h().clearMessages();

    const WriteResult result = press(write(DemoAccounts::meterOf1001, 4711.5));
    QCOMPARE(result.outcome, Outcome::Queued);
    // One post in the save box and none left in the in-flight journal: the journal entry is
    // cleared once the post sits safely in the queue.
    QCOMPARE(result.queued, 1);
    QCOMPARE(queueLength(), 1);
    QCOMPARE(h().store.listBox(InFlightJournal::boxName).length(), 0);
    const auto messages = h().messages();
    // The reader gets the offline notice and no Error, so nothing suggests the value was rejected.
    QVERIFY(std::any_of(messages.begin(), messages.end(), [](const auto& m) {
        return m.kind == Kind::Info && m.text == offlineNotice;
    }));
    QVERIFY(std::none_of(messages.begin(), messages.end(),
                         [](const auto& m) { return m.kind == Kind::Error; }));

    // Delivered by the next pass once the service answers properly again.
    QVERIFY(h().service.clearFaults());
    // After an expired session the next pass needs a new login before it can send.
    if (expireSession) {
        QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    }
    // One pass once the service behaves again empties the queue and puts the queued 4711.5 on the
    // service unchanged.
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 0);
    QCOMPARE(serviceValue(DemoAccounts::meterOf1001), 4711.5);
}

// Each row pairs a refusal with the exact error text the reader must see.
void ReadingDeliveryTest::refusalIsShownAndNotKept_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<QString>("shown");

    ServiceFault withReason = saveFault(ServiceFault::Kind::Refuse);
    withReason.message = "Datum liegt außerhalb des Ablesezeitraums.";

    QTest::newRow("with a reason") << withReason << withReason.message;
    // A missing sMessage and an empty one both fall back to the same fixed text.
    QTest::newRow("without a reason") << rawAnswer(200, R"({"bSuccess": false})")
                                      << "Der Wert wurde vom Dienst ohne Begründung abgelehnt.";
    QTest::newRow("empty reason") << rawAnswer(200, R"({"bSuccess": false, "sMessage": ""})")
                                  << "Der Wert wurde vom Dienst ohne Begründung abgelehnt.";
    // A 400 carrying a refusing envelope counts as the service's own no and shows its message.
    QTest::newRow("bad request") << rawAnswer(400,
                                              R"({"bSuccess": false, "sMessage": "Wert fehlt."})")
                                 << "Wert fehlt.";
}

void ReadingDeliveryTest::refusalIsShownAndNotKept()
{
    QFETCH(ServiceFault, fault);
    QFETCH(QString, shown);
    QVERIFY(h().service.setFault(fault));
    h().clearMessages();

    // A refusal ends the reading: nothing queued, the journal empty, and exactly one message, an
    // Error with the expected text.
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 12.0)).outcome, Outcome::Refused);
    QCOMPARE(queueLength(), 0);
    QCOMPARE(h().store.listBox(InFlightJournal::boxName).length(), 0);
    const auto messages = h().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Error);
    QCOMPARE(messages[0].text, shown);
}

void ReadingDeliveryTest::newestPressWinsOverAReplacementAtTheFront()
{
    // Flat meter K queued twice behind a property meter; the property meter goes through,
    // K's two are refused and stay, so K's older post ends up at the front.
    h().connectivity.connected = false;
    // While offline each press is queued, so the queue holds the property meter, then K at 10,
    // then K at 20.
    QCOMPARE(press(write(DemoAccounts::propertyMeterOf1001, 1.0, false)).outcome, Outcome::Queued);
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 10.0)).outcome, Outcome::Queued);
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 20.0)).outcome, Outcome::Queued);
    h().connectivity.connected = true;
    // The refusal fault is on the save endpoint, and after this pass the queue length must be 2,
    // K's two posts.
    QVERIFY(h().service.setFault(saveFault(ServiceFault::Kind::Refuse)));
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 2);

    // The newest press replaces the front entry, the oldest slot.
    h().connectivity.connected = false;
    // The queue stays at 2: the press at 30 takes the place of K's front entry and is not appended
    // behind it.
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 30.0)).outcome, Outcome::Queued);
    QCOMPARE(queueLength(), 2);
    h().connectivity.connected = true;
    QVERIFY(h().service.clearFaults());
    // With faults cleared one pass empties the queue, and the service ends up holding 30, the
    // newest press.
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(queueLength(), 0);
    QCOMPARE(serviceValue(DemoAccounts::meterOf1001), 30.0);
}

void ReadingDeliveryTest::valueQueuedWhileAnOlderIsInFlightSurvives()
{
    ServiceFault slow = saveFault(ServiceFault::Kind::Delay);
    // 800 ms stays under the 2 s time-out, so the first write is answered late but still accepted.
    slow.delayMs = 800;
    slow.count = 1;
    QVERIFY(h().service.setFault(slow));
    auto first = h().repository();
    // The task is started and held unawaited; the 200 ms wait lets its request reach the slow
    // service before the connection drops.
    auto inFlight = first->writeReading(write(DemoAccounts::meterOf1001, 1.0));
    QTest::qWait(200);
    // The connection drops while the first is under way: the second is queued at once.
    h().connectivity.connected = false;
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 2.0)).outcome, Outcome::Queued);
    h().connectivity.connected = true;
    // The first write finishes as accepted after the second was queued, and the queue still keeps
    // 2.0 even though it is for the same meter and date.
    QCOMPARE(QCoro::waitFor(std::move(inFlight)).outcome, Outcome::Accepted);
    QCOMPARE(queueLength(), 1); // the newer value was not dropped as "older"

    // The following pass sends the kept 2.0, which then replaces the accepted 1.0 on the service.
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(serviceValue(DemoAccounts::meterOf1001), 2.0);
}

void ReadingDeliveryTest::recoveryDoesNotQueueTwice()
{
    // Killed between queueing a post and clearing its journal entry.
    const StoreValue post = write(DemoAccounts::meterOf1001, 5.0).post();
    // record returns a journal entry; its sequence is stored with the box entry, linking the two.
    const auto entry = InFlightJournal(h().store).record(post);
    h().store.listBox(BoxNames::saveBoxName).add(post, entry.sequence);
    // The 6.0 post is left only in the journal, as if the process stopped before queueing it.
    InFlightJournal(h().store).record(write(DemoAccounts::meterOf1001, 6.0).post());

    // recover reports 1: only the 6.0 entry still needed queueing, since 5.0 was already in the
    // box with its sequence; after that the queue holds 2 and the journal is empty.
    QCOMPARE(InFlightJournal::recover(h().store), 1);
    QCOMPARE(queueLength(), 2);
    QCOMPARE(h().store.listBox(InFlightJournal::boxName).length(), 0);
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    // Delivering both leaves 6.0, the later value, on the service.
    QCOMPARE(serviceValue(DemoAccounts::meterOf1001), 6.0);
}

void ReadingDeliveryTest::sessionIdNeverRestsOnDisk()
{
    h().connectivity.connected = false;
    QCOMPARE(press(write(DemoAccounts::meterOf1001, 8.0)).outcome, Outcome::Queued);
    // The first queued post is read back as JSON to check which fields were written to disk.
    const auto stored = storeValueToJson(h().store.listBox(BoxNames::saveBoxName).getAt(0));
    QVERIFY(!stored.contains("SessionId"));
    // Only the login name is stored with the post; the pass below still delivers it, so sending
    // does not rely on a stored session id.
    QCOMPARE(stored["Loginname"].get<std::string>(), std::string(DemoAccounts::reader.login));

    h().connectivity.connected = true;
    // Recorded requests are cleared so requestsTo counts only what the pass sends.
    QVERIFY(h().service.clearRequests());
    QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    const auto sent = h().requestsTo("/Verbrauch/SpeichernZaehlerwert");
    // Exactly one save request goes out, and the queue is empty after it.
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(queueLength(), 0);
}

QTEST_GUILESS_MAIN(ReadingDeliveryTest)
#include "tst_reading_delivery.moc"
