// When automatic resubmission passes start, that they never overlap, and how the pause between
// them grows while the service stays out of reach. The pass is a stand-in that counts its calls
// and answers what the case wants; the timing is scaled down to tens of milliseconds.
#include "FakeConnectivity.h"
#include "service/ResubmissionScheduler.h"

#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using Kind = PassOutcome::Kind;

namespace {
// Base pause, foreground cap and background cap. Each failed pass doubles the pause up to the cap,
// so in the background the pauses run 20, 40, 80, 160, 160 ms.
const ResubmissionScheduler::Timing timing{10ms, 40ms, 160ms};
// Several rounds of the longest pause: a pass that has not started by then does not start.
constexpr int settleMs = 500;
// An upper bound for the QTRY waits, not an expected duration.
constexpr int waitMs = 5000;

// Builds only the fields the scheduler reads to decide on its timer. The accepted and refused
// counts keep their defaults.
PassOutcome outcome(Kind kind, int waiting, int sendable)
{
    PassOutcome result;
    result.kind = kind;
    result.waiting = waiting;
    result.sendable = sendable;
    return result;
}

// Selects which trigger a data row of eachTriggerStartsOnePass exercises.
enum class Trigger { NetworkBack, Foreground, Timer, SessionOpened };
// Selects which event pauseStartsShortAgain uses to bring the pause back to its base.
enum class Reset { PassReachedService, ReadingQueued, NetworkBack };
} // namespace

// Lets QTest data columns and QFETCH carry these types.
Q_DECLARE_METATYPE(PassOutcome)
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Reset)

// Stands in for the pass: counts the calls and answers `answer`; while `holding`, a pass stays
// suspended until release().
class FakePasses : public QObject
{
    Q_OBJECT
public:
    // Counts every pass started, including the one that setSessionValid(true) starts.
    int calls = 0;
    // Read when the pass finishes, so a test may change it while a held pass waits.
    PassOutcome answer = outcome(Kind::Completed, 0, 0);
    bool holding = false;

    // The runner captures this, so FakePasses must outlive the scheduler. SchedulerRig ensures
    // that by declaring passes first.
    ResubmissionScheduler::PassRunner runner()
    {
        return [this]() -> QCoro::Task<PassOutcome> {
            ++calls;
            // Without holding, the pass completes without suspending, so a trigger's pass has
            // finished by the time the trigger call returns.
            if (holding) {
                // Suspends until released() is emitted, which keeps the scheduler's pass under
                // way.
                co_await qCoro(this, &FakePasses::released);
            }
            co_return answer;
        };
    }
    void release()
    {
        // Cleared before the signal so that a pass started afterwards does not wait.
        holding = false;
        emit released();
    }

signals:
    void released();
};

// The scheduler with its stand-ins; `pauses` holds nextPause() as each pass finished.
struct SchedulerRig
{
    SchedulerRig()
    {
        // The scheduler is the connection's context, so the connection ends with it. nextPause()
        // and waiting() are sampled right after each pass.
        QObject::connect(&scheduler, &ResubmissionScheduler::passFinished, &scheduler, [this] {
            pauses << int(scheduler.nextPause().count());
            timerAfterPass << scheduler.waiting();
        });
    }

    FakeConnectivity connectivity;
    FakePasses passes;
    ResubmissionScheduler scheduler{connectivity, passes.runner(), timing};
    QList<int> pauses;
    QList<bool> timerAfterPass;
};

class ResubmissionSchedulerTest : public QObject
{
    Q_OBJECT
private slots:
    void eachTriggerStartsOnePass_data();
    void eachTriggerStartsOnePass();
    void passesNeverOverlap();
    void timerFollowsWhatThePassLeft_data();
    void timerFollowsWhatThePassLeft();
    void pauseGrowsWhileTheServiceIsOutOfReach_data();
    void pauseGrowsWhileTheServiceIsOutOfReach();
    void pauseStartsShortAgain_data();
    void pauseStartsShortAgain();
    void noTimerWhileOffline();
};

void ResubmissionSchedulerTest::eachTriggerStartsOnePass_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("session");

    QTest::newRow("network back") << Trigger::NetworkBack << true;
    QTest::newRow("foreground") << Trigger::Foreground << true;
    QTest::newRow("timer") << Trigger::Timer << true;
    QTest::newRow("session opened") << Trigger::SessionOpened << true;
    // Without a valid session, no trigger may start a pass.
    QTest::newRow("network back without a session") << Trigger::NetworkBack << false;
    QTest::newRow("foreground without a session") << Trigger::Foreground << false;
    QTest::newRow("timer without a session") << Trigger::Timer << false;
}

void ResubmissionSchedulerTest::eachTriggerStartsOnePass()
{
    QFETCH(Trigger, trigger);
    QFETCH(bool, session);
    SchedulerRig rig;
    // setSessionValid(true) starts a pass synchronously, as the immediate comparison shows. The
    // counter is reset so that only the trigger's pass counts.
    if (session) {
        rig.scheduler.setSessionValid(true); // itself a trigger: its pass is not counted
        QCOMPARE(rig.passes.calls, 1);
        rig.passes.calls = 0;
    }
    switch (trigger) {
    case Trigger::NetworkBack:
        rig.connectivity.set(false);
        rig.connectivity.set(true);
        break;
    case Trigger::Foreground:
        rig.scheduler.setForeground(false);
        rig.scheduler.setForeground(true);
        break;
    case Trigger::Timer:
        // Arms the timer, whose pass follows after the base pause.
        rig.scheduler.readingQueued();
        break;
    case Trigger::SessionOpened:
        rig.scheduler.setSessionValid(false);
        rig.scheduler.setSessionValid(true);
        break;
    }
    const int expected = session ? 1 : 0;
    QTRY_COMPARE_WITH_TIMEOUT(rig.passes.calls, expected, waitMs);
    // Waits for several rounds of the longest pause to show that no second pass follows.
    QTest::qWait(settleMs);
    QCOMPARE(rig.passes.calls, expected);
}

// A pass is held open while every trigger fires. None starts a second pass, and none is replayed
// after release. The answer there is Completed with nothing waiting, which arms no timer.
void ResubmissionSchedulerTest::passesNeverOverlap()
{
    SchedulerRig rig;
    rig.passes.holding = true;
    rig.scheduler.setSessionValid(true);
    QCOMPARE(rig.passes.calls, 1);

    // Every trigger while the pass waits for the service.
    rig.connectivity.set(false);
    rig.connectivity.set(true);
    rig.scheduler.setForeground(false);
    rig.scheduler.setForeground(true);
    rig.scheduler.readingQueued();
    rig.scheduler.setSessionValid(false);
    rig.scheduler.setSessionValid(true);
    QTest::qWait(settleMs);
    QCOMPARE(rig.passes.calls, 1);

    rig.passes.release();
    // The single pass has now finished.
    QTRY_COMPARE_WITH_TIMEOUT(rig.pauses.size(), 1, waitMs);
    QTest::qWait(settleMs);
    QCOMPARE(rig.passes.calls, 1);
}

void ResubmissionSchedulerTest::timerFollowsWhatThePassLeft_data()
{
    QTest::addColumn<PassOutcome>("left");
    QTest::addColumn<bool>("timer");

    QTest::newRow("all sent") << outcome(Kind::Completed, 0, 0) << false;
    QTest::newRow("only refused posts wait") << outcome(Kind::Completed, 2, 0) << false;
    // The timer is armed when posts remain sendable, when the service was out of reach, or when
    // Busy shows that another pass ran. Refused posts alone, or an empty queue, leave it off.
    QTest::newRow("posts queued during the pass") << outcome(Kind::Completed, 2, 2) << true;
    QTest::newRow("service out of reach") << outcome(Kind::NotDelivered, 2, 2) << true;
    QTest::newRow("the reader's pass was running") << outcome(Kind::Busy, 0, 0) << true;
    QTest::newRow("queue empty") << outcome(Kind::Empty, 0, 0) << false;
}

void ResubmissionSchedulerTest::timerFollowsWhatThePassLeft()
{
    QFETCH(PassOutcome, left);
    QFETCH(bool, timer);
    SchedulerRig rig;
    rig.passes.answer = left;
    rig.scheduler.setSessionValid(true);
    // The pass finishes inside setSessionValid, so exactly one sample exists.
    QCOMPARE(rig.timerAfterPass, QList<bool>{timer});
    QCOMPARE(rig.scheduler.waiting(), timer);
}

void ResubmissionSchedulerTest::pauseGrowsWhileTheServiceIsOutOfReach_data()
{
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<QList<int>>("pauses");

    // Doubling from 10 ms, capped at 40 ms in the foreground and 160 ms in the background.
    QTest::newRow("foreground") << true << QList<int>{20, 40, 40, 40, 40};
    QTest::newRow("background") << false << QList<int>{20, 40, 80, 160, 160};
}

void ResubmissionSchedulerTest::pauseGrowsWhileTheServiceIsOutOfReach()
{
    QFETCH(bool, foreground);
    QFETCH(QList<int>, pauses);
    SchedulerRig rig;
    rig.passes.answer = outcome(Kind::NotDelivered, 1, 1);
    // Set before the session opens, so that the first pass already runs under the chosen cap.
    rig.scheduler.setForeground(foreground);
    rig.scheduler.setSessionValid(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pauses.size() >= pauses.size(), waitMs);
    // Only the first entries are compared, because more passes may have finished before the wait
    // ended.
    QCOMPARE(rig.pauses.mid(0, pauses.size()), pauses);
    // Every failed pass left the timer armed.
    QVERIFY(!rig.timerAfterPass.contains(false));
}

void ResubmissionSchedulerTest::pauseStartsShortAgain_data()
{
    QTest::addColumn<Reset>("reset");
    QTest::addColumn<int>("pause");

    QTest::newRow("a pass reached the service") << Reset::PassReachedService << 10;
    QTest::newRow("a reading was queued") << Reset::ReadingQueued << 10;
    // The pass the network's return starts fails once more.
    QTest::newRow("the network came back") << Reset::NetworkBack << 20;
}

void ResubmissionSchedulerTest::pauseStartsShortAgain()
{
    QFETCH(Reset, reset);
    QFETCH(int, pause);
    SchedulerRig rig;
    rig.passes.answer = outcome(Kind::NotDelivered, 1, 1);
    rig.scheduler.setForeground(false);
    rig.scheduler.setSessionValid(true);
    // After three failures in the background the pauses are 20, 40 and 80, so the next pause is at
    // least 80 ms.
    QTRY_VERIFY_WITH_TIMEOUT(rig.pauses.size() >= 3, waitMs);
    QVERIFY(rig.scheduler.nextPause() >= 80ms);

    const qsizetype before = rig.pauses.size();
    switch (reset) {
    case Reset::PassReachedService:
        // Completed with one post still sendable keeps the timer running, so the next pass's pause
        // is recorded and must be the base 10.
        rig.passes.answer = outcome(Kind::Completed, 1, 1);
        QTRY_VERIFY_WITH_TIMEOUT(rig.pauses.size() > before, waitMs);
        QCOMPARE(rig.pauses.at(before), pause);
        break;
    case Reset::ReadingQueued:
        // Resets the pause to its base and arms the timer without running a pass.
        rig.scheduler.readingQueued();
        QCOMPARE(int(rig.scheduler.nextPause().count()), pause);
        QVERIFY(rig.scheduler.waiting());
        break;
    case Reset::NetworkBack:
        rig.connectivity.set(false);
        // The returning network starts a pass synchronously, so one more pause is recorded at
        // once. That pass fails and doubles the base to 20.
        rig.connectivity.set(true);
        QCOMPARE(rig.pauses.size(), before + 1);
        QCOMPARE(rig.pauses.last(), pause);
        break;
    }
}

// The network drops while the pass is held. After the pass fails, no timer is armed, and a queued
// reading does not arm one either while offline. The network's return then starts a pass at once,
// and because that pass fails too, the timer is armed again.
void ResubmissionSchedulerTest::noTimerWhileOffline()
{
    SchedulerRig rig;
    rig.passes.answer = outcome(Kind::NotDelivered, 1, 1);
    rig.passes.holding = true;
    rig.scheduler.setSessionValid(true);
    // The network goes while the pass waits; the pass then fails.
    rig.connectivity.set(false);
    rig.passes.release();
    QTRY_COMPARE_WITH_TIMEOUT(rig.pauses.size(), 1, waitMs);
    QVERIFY(!rig.scheduler.waiting());
    rig.scheduler.readingQueued();
    QVERIFY(!rig.scheduler.waiting());
    QTest::qWait(settleMs);
    QCOMPARE(rig.passes.calls, 1);

    rig.connectivity.set(true);
    QCOMPARE(rig.passes.calls, 2);
    QVERIFY(rig.scheduler.waiting());
}

QTEST_GUILESS_MAIN(ResubmissionSchedulerTest)
#include "tst_resubmission_scheduler.moc"
