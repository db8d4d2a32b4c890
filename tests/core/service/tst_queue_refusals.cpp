// Queued posts the service refuses: they wait for the reader instead of going out with every
// pass, until he sends one again, corrects it with a new press or discards it; refusals and
// the discard log outlive a restart.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;
using Outcome = WriteResult::Outcome;
using State = QueuedPostState::Kind;

namespace {
// Every press in these tests is a flat-view reading of this one meter; only dates and values
// differ.
const char* const meter = DemoAccounts::meterOf1001;
// The reference service takes dates from 60 days before to 14 days after today.
constexpr int refusedDaysBack = 70;

QString dateBack(int days)
{
    return QDate::currentDate().addDays(-days).toString("dd.MM.yyyy");
}

// The refusal text the reference service is expected to give, naming the first and last day of its
// period: 60 days back and 14 ahead.
QString periodRefusal()
{
    return QStringLiteral("Datum außerhalb des gültigen Zeitraums (%1 - %2).")
        .arg(dateBack(60), dateBack(-14));
}

// Id and sequence together name one version of a queued post; the -1 defaults mean entryOn found
// no match.
struct QueueEntry
{
    qint64 id = -1;
    qint64 sequence = -1;
};

enum class Resolution { CorrectOnline, CorrectOffline, CorrectWhileServiceDown, Discard };
} // namespace

// Registers Resolution with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Resolution)

class QueueRefusalsTest : public QObject
{
    Q_OBJECT
private slots:
    // A fresh harness per test function and data row, so queue, ledger and discard log start empty
    // for each.
    void init();
    void refusedPostWaitsForTheReader();
    void refusedPostLeavesTheQueue_data();
    void refusedPostLeavesTheQueue();
    void olderVersionBehindARefusalIsNotSendable();
    void refusalsAndDiscardsOutliveARestart();

private:
    RepositoryHarness& h() { return *m_harness; }
    ListBox& queue() { return h().store.listBox(BoxNames::saveBoxName); }
    ReadingWrite write(int daysBack, double value) const;
    WriteResult press(const ReadingWrite& write, bool online);
    PassOutcome pass()
    {
        return QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    }
    QueueEntry entryOn(const QString& date);
    State stateOf(const QueueEntry& entry)
    {
        return h().queueLedger.stateOf(entry.id, entry.sequence).kind;
    }
    std::size_t saveRequests() { return h().requestsTo("/Verbrauch/Speichern").size(); }
    double serviceValue(const QString& date);

    std::unique_ptr<RepositoryHarness> m_harness;
};

void QueueRefusalsTest::init()
{
    // The harness starts with no extra arguments and the value 3000.
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // The property preference is set so the repository works within the property these meters
    // belong to.
    h().prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
}

ReadingWrite QueueRefusalsTest::write(int daysBack, double value) const
{
    ReadingWrite write;
    write.identZaehler = meter;
    write.datum = dateBack(daysBack);
    write.wert = value;
    write.lsNr = DemoAccounts::propertyWithOwnMeters;
    write.loginname = DemoAccounts::reader.login;
    return write;
}

WriteResult QueueRefusalsTest::press(const ReadingWrite& write, bool online)
{
    h().connectivity.connected = online;
    const WriteResult result = QCoro::waitFor(h().repository()->writeReading(write));
    h().connectivity.connected = true;
    return result;
}

QueueEntry QueueRefusalsTest::entryOn(const QString& date)
{
    for (int i = 0; i < queue().length(); ++i) {
        // Matches on the date inside the queued post's Zaehlerwert object; the first entry with
        // that date wins.
        if (storeValueToJson(queue().getAt(i))["Zaehlerwert"]["Datum"] == date.toStdString()) {
            return {queue().idAt(i), queue().sequenceAt(i)};
        }
    }
    return {};
}

// Returns -1 when the service holds nothing for the meter on that date.
double QueueRefusalsTest::serviceValue(const QString& date)
{
    for (const auto& reading : h().service.readings(meter)) {
        if (reading["date"] == date.toStdString()) {
            return reading["value"].get<double>();
        }
    }
    return -1;
}

void QueueRefusalsTest::refusedPostWaitsForTheReader()
{
    // The refusal names the meter by its number once the lists have shown it.
    const auto properties = QCoro::waitFor(h().repository()->getLSListe("", true)).list;
    QVERIFY(
        QCoro::waitFor(h().repository()->getWohnungen(DemoAccounts::propertyWithOwnMeters, true))
            .list);
    const auto meters =
        QCoro::waitFor(h().repository()->getZaehler(DemoAccounts::flatOf1001, true)).list;
    QVERIFY(properties && meters);
    const auto listed = std::find_if(meters->zaehler.begin(), meters->zaehler.end(),
                                     [](const ZaehlerModel& m) { return m.ident == meter; });
    QVERIFY(listed != meters->zaehler.end() && listed->zNr && !listed->zNr->isEmpty());
    // The number must differ from the ident, or the message check below could not tell which one
    // was used.
    QVERIFY(*listed->zNr != meter);

    QCOMPARE(press(write(refusedDaysBack, 5), false).outcome, Outcome::Queued);
    QCOMPARE(press(write(0, 6), false).outcome, Outcome::Queued);
    auto unsent = h().repository()->unsentReadings(DemoAccounts::propertyWithOwnMeters);
    QCOMPARE(unsent.total, 2);
    QCOMPARE(unsent.refused, 0);
    // Requests and messages are cleared so the checks below count only this pass.
    QVERIFY(h().service.clearRequests());
    h().clearMessages();

    PassOutcome outcome = pass();
    QCOMPARE(outcome.kind, PassOutcome::Kind::Completed);
    // Today's post is accepted and the 70-day post refused; the refused post counts as waiting but
    // not as sendable.
    QCOMPARE(outcome.accepted, 1);
    QCOMPARE(outcome.refused, 1);
    QCOMPARE(outcome.waiting, 1);
    QCOMPARE(outcome.sendable, 0);
    // One save request per queued post: two.
    QCOMPARE(saveRequests(), std::size_t(2));
    const QueueEntry refused = entryOn(dateBack(refusedDaysBack));
    QVERIFY(refused.id >= 0);
    QCOMPARE(stateOf(refused), State::Refused);
    QCOMPARE(h().queueLedger.stateOf(refused.id, refused.sequence).refusal, periodRefusal());
    const auto messages = h().messages();
    // The error for the refusal comes before the summary of accepted values.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].kind, Kind::Error);
    QCOMPARE(messages[0].text, QStringLiteral("Wert für Zähler %1 vom %2 abgelehnt: %3")
                                   .arg(*listed->zNr, dateBack(refusedDaysBack), periodRefusal()));
    QCOMPARE(messages[1].text, QString("1 Werte erfolgreich übertragen!"));
    unsent = h().repository()->unsentReadings(DemoAccounts::propertyWithOwnMeters);
    QCOMPARE(unsent.total, 1);
    QCOMPARE(unsent.refused, 1);

    // The next pass leaves it alone and does not repeat the refusal.
    QVERIFY(h().service.clearRequests());
    h().clearMessages();
    // The second pass sends nothing and reports no new refusal for the post already refused.
    outcome = pass();
    QCOMPARE(outcome.refused, 0);
    QCOMPARE(outcome.waiting, 1);
    QCOMPARE(saveRequests(), std::size_t(0));
    QCOMPARE(stateOf(refused), State::Refused);
    for (const auto& message : h().messages()) {
        QVERIFY2(message.kind != Kind::Error, qPrintable(message.text));
    }

    // Sent again on request, and refused again: the date is still outside the period.
    h().queueLedger.retry(refused.id, refused.sequence);
    QCOMPARE(stateOf(refused), State::Waiting);
    QCOMPARE(pass().refused, 1);
    QCOMPARE(saveRequests(), std::size_t(1));
    QCOMPARE(stateOf(refused), State::Refused);
}

void QueueRefusalsTest::refusedPostLeavesTheQueue_data()
{
    QTest::addColumn<bool>("refusedByFault"); // else by its date
    QTest::addColumn<Resolution>("resolution");
    QTest::addColumn<int>("correctionDaysBack");
    QTest::addColumn<bool>("kept"); // the correcting press is kept

    // Each row is refused by date or by fault, then resolved by an online, offline or service-down
    // correction or by a discard.
    QTest::newRow("corrected online") << false << Resolution::CorrectOnline << 0 << true;
    QTest::newRow("corrected offline") << false << Resolution::CorrectOffline << 0 << true;
    QTest::newRow("corrected while the service is down")
        << false << Resolution::CorrectWhileServiceDown << 0 << true;
    // The correction replaces the refused entry in place, which must not take it along.
    QTest::newRow("corrected offline on the same date")
        << true << Resolution::CorrectOffline << 0 << true;
    QTest::newRow("corrected online on the same date")
        << true << Resolution::CorrectOnline << 0 << true;
    // The correction is dated 80 days back, so it is refused too and not kept, and the refused
    // entry stays.
    QTest::newRow("correction refused too")
        << false << Resolution::CorrectOnline << refusedDaysBack + 10 << false;
    QTest::newRow("discarded") << false << Resolution::Discard << 0 << true;
}

void QueueRefusalsTest::refusedPostLeavesTheQueue()
{
    QFETCH(bool, refusedByFault);
    QFETCH(Resolution, resolution);
    QFETCH(int, correctionDaysBack);
    QFETCH(bool, kept);
    // Refused by the fault uses today's date, so only the fault refuses it; otherwise the 70-day
    // date does.
    const ReadingWrite refusedWrite = write(refusedByFault ? 0 : refusedDaysBack, 5);
    QCOMPARE(press(refusedWrite, false).outcome, Outcome::Queued);
    ServiceFault refuse;
    refuse.path = "/Verbrauch/SpeichernZaehlerwert";
    refuse.kind = ServiceFault::Kind::Refuse;
    refuse.message = "Zähler ist gesperrt.";
    if (refusedByFault) {
        QVERIFY(h().service.setFault(refuse));
    }
    QCOMPARE(pass().refused, 1);
    QVERIFY(h().service.clearFaults());
    const QueueEntry refused = entryOn(refusedWrite.datum);
    const QString reason = h().queueLedger.stateOf(refused.id, refused.sequence).refusal;
    // The reason recorded is the fault's message or the service's period text, according to the
    // row.
    QCOMPARE(reason, refusedByFault ? refuse.message : periodRefusal());

    if (resolution == Resolution::Discard) {
        QVERIFY(h().queueLedger.discard(refused.id, refused.sequence));
    } else {
        ReadingWrite correction = write(correctionDaysBack, 7.5);
        // The correction names the refused version it replaces through id and sequence.
        correction.corrects = std::pair{refused.id, refused.sequence};
        ServiceFault drop;
        drop.path = "/Verbrauch/SpeichernZaehlerwert";
        drop.kind = ServiceFault::Kind::Drop;
        if (resolution == Resolution::CorrectWhileServiceDown) {
            // Dropping the save request leaves the service unreachable for the correction, which
            // the row still expects to be kept.
            QVERIFY(h().service.setFault(drop));
        }
        // The press goes online except in the offline row.
        const WriteResult result = press(correction, resolution != Resolution::CorrectOffline);
        QCOMPARE(result.kept(), kept);
        QVERIFY(h().service.clearFaults());
    }
    // The refused press leaves the queue exactly when what replaces it is kept.
    const int index = queue().indexOfId(refused.id);
    // Id and sequence are compared together, so an entry replaced in place under the same id
    // counts as gone.
    QCOMPARE(index >= 0 && queue().sequenceAt(index) == refused.sequence, !kept);

    // This pass sends the kept correction, or finds only the refused entry left.
    pass();
    QCOMPARE(queue().length(), kept ? 0 : 1);
    QCOMPARE(h().repository()->unsentReadings(DemoAccounts::propertyWithOwnMeters).total,
             kept ? 0 : 1);
    const auto discarded = h().queueLedger.discarded();
    if (resolution == Resolution::Discard) {
        QCOMPARE(discarded.size(), std::size_t(1));
        // The log holds the refused post as it was pressed, not as the queue later stored it.
        QCOMPARE(storeValueToJson(discarded[0].post).dump(),
                 storeValueToJson(refusedWrite.post()).dump());
        QCOMPARE(discarded[0].reason, reason);
    } else {
        QVERIFY(discarded.empty());
    }
    if (resolution != Resolution::Discard && kept) {
        QCOMPARE(serviceValue(dateBack(correctionDaysBack)), 7.5);
    }
}

// Queue order: yesterday's 4, today's 5, today's 6; the refuse fault then applies to every save
// request.
void QueueRefusalsTest::olderVersionBehindARefusalIsNotSendable()
{
    // Today's reading twice behind yesterday's, so that the newer press does not replace the
    // older one at the front of the queue.
    QCOMPARE(press(write(1, 4), false).outcome, Outcome::Queued);
    QCOMPARE(press(write(0, 5), false).outcome, Outcome::Queued);
    QCOMPARE(press(write(0, 6), false).outcome, Outcome::Queued);
    ServiceFault refuse;
    refuse.path = "/Verbrauch/SpeichernZaehlerwert";
    refuse.kind = ServiceFault::Kind::Refuse;
    refuse.message = "Zähler ist gesperrt.";
    QVERIFY(h().service.setFault(refuse));
    PassOutcome outcome = pass();
    // Two refusals are reported and all three posts stay waiting, including the older press held
    // behind its refused newer version.
    QCOMPARE(outcome.refused, 2);
    QCOMPARE(outcome.waiting, 3);
    // The older press waits behind its refused newer version: no later pass sends it, so none
    // need be scheduled for it.
    QCOMPARE(outcome.sendable, 0);
    // A second pass sends nothing: every queued post is refused or waits behind a refusal.
    QVERIFY(h().service.clearRequests());
    outcome = pass();
    QCOMPARE(outcome.sendable, 0);
    QCOMPARE(saveRequests(), std::size_t(0));
}

void QueueRefusalsTest::refusalsAndDiscardsOutliveARestart()
{
    // Both dates are outside the period, so the one pass refuses both posts.
    const ReadingWrite discardedWrite = write(refusedDaysBack, 5);
    const ReadingWrite keptWrite = write(refusedDaysBack + 5, 6);
    QCOMPARE(press(discardedWrite, false).outcome, Outcome::Queued);
    QCOMPARE(press(keptWrite, false).outcome, Outcome::Queued);
    QCOMPARE(pass().refused, 2);
    const QueueEntry toDiscard = entryOn(discardedWrite.datum);
    const QueueEntry refused = entryOn(keptWrite.datum);
    QVERIFY(h().queueLedger.discard(toDiscard.id, toDiscard.sequence));
    // The session id is kept so the restarted stack can reopen the same session without logging in
    // again.
    const QString sessionId = h().prefs->string(PrefKey::sessionId).value_or(QString());

    // The application ends; a new one opens the same store.
    QTemporaryDir parking;
    // The old client's store is pointed at a throwaway directory, leaving the files under h().dir
    // to the restarted stack alone.
    h().store.init(parking.path());
    // A new client stack on the same service and directory, as after an application restart.
    ClientStack restarted(h().service.baseUrl(), h().dir.path(), 3000);
    QVERIFY(restarted.openSession(DemoAccounts::reader.login, sessionId));

    // The discard log, its reason and timestamps are read back from the restarted stack's ledger.
    const auto discarded = restarted.queueLedger.discarded();
    QCOMPARE(discarded.size(), std::size_t(1));
    QCOMPARE(storeValueToJson(discarded[0].post).dump(),
             storeValueToJson(discardedWrite.post()).dump());
    QCOMPARE(discarded[0].reason, periodRefusal());
    // Timestamps are compared in milliseconds since the epoch, the precision the check relies on
    // after a restart.
    QCOMPARE(discarded[0].pressedAt.toMSecsSinceEpoch(),
             discardedWrite.pressedAt.toMSecsSinceEpoch());
    QVERIFY(discarded[0].discardedAt.isValid());

    // The kept refused post keeps its state, reason and press time through the restart.
    const QueuedPostState state = restarted.queueLedger.stateOf(refused.id, refused.sequence);
    QCOMPARE(state.kind, State::Refused);
    QCOMPARE(state.refusal, periodRefusal());
    QCOMPARE(state.pressedAt.toMSecsSinceEpoch(), keptWrite.pressedAt.toMSecsSinceEpoch());
    QVERIFY(h().service.clearRequests());
    // The first pass after the restart leaves the refused post alone: nothing sendable and no save
    // request.
    const PassOutcome outcome =
        QCoro::waitFor(restarted.repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(outcome.waiting, 1);
    QCOMPARE(outcome.sendable, 0);
    QCOMPARE(saveRequests(), std::size_t(0));
}

QTEST_GUILESS_MAIN(QueueRefusalsTest)
#include "tst_queue_refusals.moc"
