// One device, two readers: what one queued offline waits for his own session and never holds
// up the other's readings or take-over.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/PostAuthor.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;
using Outcome = WriteResult::Outcome;
using State = QueuedPostState::Kind;

namespace {
// The property that the PIN login's first writable meter must belong to, as init checks.
constexpr const char* pinProperty = "1005";

QString today()
{
    return QDate::currentDate().toString("dd.MM.yyyy");
}
} // namespace

class QueueHandOverTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void anotherLoginsPostsWaitForTheirAuthor_data();
    void anotherLoginsPostsWaitForTheirAuthor();
    void passWithOnlyAnotherLoginsPostsSaysSo();
    void takeOverCountsAnotherLoginsReadings();

private:
    RepositoryHarness& h() { return *m_harness; }
    // The save box, where readings waiting to be sent are queued.
    ListBox& queue() { return h().store.listBox(BoxNames::saveBoxName); }
    // Logs in and queues one reading offline for a meter of the login.
    void queueOffline(const DemoAccounts::Account& account, const RepositoryHarness::Meter& meter,
                      double value);
    PassOutcome pass()
    {
        // A fresh repository for each pass, started with the default origin.
        return QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    }
    // The service's value of today for the meter; NaN when it has none.
    double serviceValue(const QString& meter);

    std::unique_ptr<RepositoryHarness> m_harness;
    RepositoryHarness::Meter m_readerMeter;
    RepositoryHarness::Meter m_pinMeter;
};

void QueueHandOverTest::init()
{
    // A new harness per test and per row. It ends logged in as the PIN login, with one of its
    // writable meters picked and the reader's meter taken from the fixture.
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    m_readerMeter = {DemoAccounts::propertyWithOwnMeters, DemoAccounts::meterOf1001};
    QVERIFY(h().logIn(DemoAccounts::pin.login, DemoAccounts::pin.password));
    const auto pinMeters = h().writableMeters(1);
    QCOMPARE(pinMeters.size(), std::size_t(1));
    m_pinMeter = pinMeters.front();
    QCOMPARE(m_pinMeter.lsNr, QString(pinProperty));
}

void QueueHandOverTest::queueOffline(const DemoAccounts::Account& account,
                                     const RepositoryHarness::Meter& meter, double value)
{
    // Logs in as the author first, and the write carries that login as loginname, so the queued
    // post records who wrote it.
    QVERIFY(h().logIn(account.login, account.password));
    ReadingWrite write;
    write.identZaehler = meter.ident;
    write.datum = today();
    write.wert = value;
    write.lsNr = meter.lsNr;
    write.loginname = account.login;
    h().prefs->setString(PrefKey::lsNr, meter.lsNr);
    // Offline only for this one write, so writeReading must queue it. The connection comes back
    // before returning, so later passes reach the service.
    h().connectivity.connected = false;
    QCOMPARE(QCoro::waitFor(h().repository()->writeReading(write)).outcome, Outcome::Queued);
    h().connectivity.connected = true;
}

double QueueHandOverTest::serviceValue(const QString& meter)
{
    // Looks for the reading whose date string equals today's and returns the first one found.
    for (const auto& reading : h().service.readings(meter)) {
        if (reading["date"] == today().toStdString()) {
            return reading["value"].get<double>();
        }
    }
    return qQNaN();
}

void QueueHandOverTest::anotherLoginsPostsWaitForTheirAuthor_data()
{
    QTest::addColumn<bool>("otherQueuedFirst");
    // Newest first: the other login's post is met last, or first.
    QTest::newRow("other login queued first") << true;
    QTest::newRow("other login queued last") << false;
}

void QueueHandOverTest::anotherLoginsPostsWaitForTheirAuthor()
{
    QFETCH(bool, otherQueuedFirst);
    // Both branches end logged in as the PIN login: in the first by the last queueOffline, in the
    // second by the explicit login after it.
    if (otherQueuedFirst) {
        queueOffline(DemoAccounts::reader, m_readerMeter, 4711);
        queueOffline(DemoAccounts::pin, m_pinMeter, 815);
    } else {
        queueOffline(DemoAccounts::pin, m_pinMeter, 815);
        queueOffline(DemoAccounts::reader, m_readerMeter, 4711);
        QVERIFY(h().logIn(DemoAccounts::pin.login, DemoAccounts::pin.password));
    }
    QCOMPARE(queue().length(), 2);
    h().clearMessages();

    // The PIN reader's pass sends his reading and leaves the other one as it was.
    PassOutcome outcome = pass();
    // The PIN login's post was accepted. The reader's post counts as waiting and as another
    // login's post, and nothing else was left sendable.
    QCOMPARE(outcome.kind, PassOutcome::Kind::Completed);
    QCOMPARE(outcome.accepted, 1);
    QCOMPARE(outcome.waiting, 1);
    QCOMPARE(outcome.otherLogins, 1);
    QCOMPARE(outcome.sendable, 0);
    QCOMPARE(serviceValue(m_pinMeter.ident), 815.0);
    QVERIFY(qIsNaN(serviceValue(m_readerMeter.ident)));
    QCOMPARE(queue().length(), 1);
    // The remaining post is looked up by its queue id and sequence. Its state is Waiting with no
    // failure text, so it was never treated as refused.
    const QueuedPostState waiting = h().queueLedger.stateOf(queue().idAt(0), queue().sequenceAt(0));
    QCOMPARE(waiting.kind, State::Waiting);
    QVERIFY2(waiting.failure.isEmpty(), qPrintable(waiting.failure));
    // The session id stays set and no error was raised: another login's post does not end or
    // trouble the session.
    QVERIFY(!h().prefs->string(PrefKey::sessionId).value_or(QString()).isEmpty());
    for (const auto& message : h().messages()) {
        QVERIFY2(message.kind != Kind::Error, qPrintable(message.text));
    }

    // Its author logs in again and it goes.
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    outcome = pass();
    QCOMPARE(outcome.kind, PassOutcome::Kind::Completed);
    QCOMPARE(outcome.accepted, 1);
    QCOMPARE(outcome.waiting, 0);
    QCOMPARE(outcome.otherLogins, 0);
    // After the author logs in again, the pass sends the post, and nothing waits or belongs to
    // another login any more.
    QCOMPARE(serviceValue(m_readerMeter.ident), 4711.0);
}

void QueueHandOverTest::passWithOnlyAnotherLoginsPostsSaysSo()
{
    queueOffline(DemoAccounts::reader, m_readerMeter, 4711);
    // The same login in other letter case is the same author.
    QVERIFY(writtenBy(queue().getAt(0), QStringLiteral(" ABLESER ")));
    QVERIFY(h().logIn(DemoAccounts::pin.login, DemoAccounts::pin.password));
    QVERIFY(h().service.clearRequests());
    h().clearMessages();

    const PassOutcome outcome = pass();
    // With only another login's post queued, the pass ends Empty and sends no save request at all.
    // Its one message is an info carrying the count of waiting posts.
    QCOMPARE(outcome.kind, PassOutcome::Kind::Empty);
    QCOMPARE(outcome.waiting, 1);
    QCOMPARE(outcome.otherLogins, 1);
    QCOMPARE(h().requestsTo("/Verbrauch/Speichern").size(), std::size_t(0));
    const auto messages = h().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, Kind::Info);
    QCOMPARE(messages[0].text, otherLoginsWaitingText(1));
}

void QueueHandOverTest::takeOverCountsAnotherLoginsReadings()
{
    queueOffline(DemoAccounts::reader, m_readerMeter, 4711);
    QVERIFY(h().logIn(DemoAccounts::admin.login, DemoAccounts::admin.password));
    // A third login, admin, sees the reader's queued reading in the property's count of unsent
    // readings. It counts as another login's, not as refused.
    const auto unsent = h().repository()->unsentReadings(DemoAccounts::propertyWithOwnMeters);
    QCOMPARE(unsent.total, 1);
    QCOMPARE(unsent.otherLogins, 1);
    QCOMPARE(unsent.refused, 0);
}

QTEST_GUILESS_MAIN(QueueHandOverTest)
#include "tst_queue_hand_over.moc"
