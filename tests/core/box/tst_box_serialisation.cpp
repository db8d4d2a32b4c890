/*
 * Checks the two ways box commands are serialised, using QCoro tasks that start eagerly and are
 * driven by QCoro::waitFor or by the event loop that QTRY_VERIFY spins. Jobs added to a
 * SerialJobQueue each return a Task<bool> and run one after another in the order added. Start and
 * end marks in a trace show that no two jobs overlap. CharacteristicLocks hands out a turn per
 * characteristic that lasts while its holder keeps it, and later callers for the same
 * characteristic wait in arrival order.
 */
#include "box/CharacteristicLocks.h"
#include "box/SerialJobQueue.h"

#include <QCoro/QCoroTimer>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

// The two ways box commands are kept apart: a screen's serial job queue, and the lock that
// lets one command at a time use a characteristic.
class BoxSerialisationTest : public QObject
{
    Q_OBJECT
private slots:
    void jobsRunOneAtATimeInOrder();
    void failingJobDoesNotStopQueue();
    void droppedQueueReleasesWaiters();
    void lockGivesTurnsInArrivalOrder();
    void locksOfDifferentCharacteristicsAreIndependent();
};

namespace {

// A job that notes its start and end around a pause, so overlapping jobs show in the trace.
SerialJobQueue::Job tracedJob(QStringList& trace, QString name, std::chrono::milliseconds pause)
{
    // The coroutine takes its values as parameters, which are copied into its frame; captures
    // would stay in a closure that may be gone before the job resumes. trace is held by reference
    // and must outlive the job.
    return [&trace, name, pause]() -> QCoro::Task<> {
        return [](QStringList& log, QString job, std::chrono::milliseconds wait) -> QCoro::Task<> {
            log.append(job + "+");
            co_await QCoro::sleepFor(wait);
            log.append(job + "-");
        }(trace, name, pause);
    };
}

BleCharacteristic characteristic(const char* device)
{
    // Fresh random UUIDs on each call give each test characteristic its own key.
    return {QString::fromLatin1(device), QUuid::createUuid(), QUuid::createUuid()};
}

} // namespace

void BoxSerialisationTest::jobsRunOneAtATimeInOrder()
{
    QStringList trace;
    SerialJobQueue queue;
    auto all = [&]() -> QCoro::Task<bool> {
        // The first job pauses longest: a queue that overlapped jobs would finish it last.
        auto a = queue.add(tracedJob(trace, "a", 30ms));
        auto b = queue.add(tracedJob(trace, "b", 1ms));
        auto c = queue.add(tracedJob(trace, "c", 0ms));
        // All three are added before any is awaited, so the queue, not the awaits, sets the order.
        co_return co_await a&& co_await b&& co_await c;
    };
    QVERIFY(QCoro::waitFor(all()));
    QCOMPARE(trace, (QStringList{"a+", "a-", "b+", "b-", "c+", "c-"}));
    QVERIFY(queue.isIdle());
}

void BoxSerialisationTest::failingJobDoesNotStopQueue()
{
    QStringList trace;
    SerialJobQueue queue;
    auto all = [&]() -> QCoro::Task<bool> {
        auto failing = queue.add([]() -> QCoro::Task<> {
            return []() -> QCoro::Task<> {
                co_await QCoro::sleepFor(1ms);
                throw std::runtime_error("box gone");
            }();
        });
        auto next = queue.add(tracedJob(trace, "next", 0ms));
        // The result tells whether a job got its turn, not whether it succeeded: the throwing job
        // still yields true, or this would be false.
        co_return co_await failing&& co_await next;
    };
    QVERIFY(QCoro::waitFor(all()));
    QCOMPARE(trace, (QStringList{"next+", "next-"}));
}

void BoxSerialisationTest::droppedQueueReleasesWaiters()
{
    QStringList trace;
    std::optional<bool> firstRan, secondRan;
    auto waitFor = [](QCoro::Task<bool> task, std::optional<bool>& ran) -> QCoro::Task<> {
        ran = co_await task;
    };
    {
        SerialJobQueue queue;
        // The task is started but not awaited; the queue is dropped at the end of the block while
        // the first job pauses.
        waitFor(queue.add(tracedJob(trace, "running", 20ms)), firstRan);
        waitFor(queue.add(tracedJob(trace, "pending", 0ms)), secondRan);
    }
    QTRY_VERIFY(firstRan.has_value() && secondRan.has_value());
    QCOMPARE(*firstRan, true);
    // The running job finishes and reports true; the pending one reports false and never starts,
    // as the trace shows.
    QCOMPARE(*secondRan, false);
    QCOMPARE(trace, (QStringList{"running+", "running-"}));
}

void BoxSerialisationTest::lockGivesTurnsInArrivalOrder()
{
    CharacteristicLocks locks;
    const BleCharacteristic box = characteristic("box");
    QStringList trace;
    auto user = [&](QString name) -> QCoro::Task<> {
        // The turn is held until the coroutine ends, so each user's pause runs alone.
        auto turn = co_await locks.acquire(box);
        trace.append(name + "+");
        co_await QCoro::sleepFor(5ms);
        trace.append(name + "-");
    };
    auto all = [&]() -> QCoro::Task<> {
        auto a = user("a");
        auto b = user("b");
        auto c = user("c");
        co_await a;
        co_await b;
        co_await c;
    };
    QCoro::waitFor(all());
    QCOMPARE(trace, (QStringList{"a+", "a-", "b+", "b-", "c+", "c-"}));
    QVERIFY(!locks.isHeld(box));
}

void BoxSerialisationTest::locksOfDifferentCharacteristicsAreIndependent()
{
    CharacteristicLocks locks;
    const BleCharacteristic first = characteristic("box-1");
    const BleCharacteristic second = characteristic("box-2");
    // The first turn stays held until the end of the test.
    const auto firstTurn = QCoro::waitFor(locks.acquire(first));
    bool secondTaken = false;
    auto takeSecond = [&]() -> QCoro::Task<> {
        const auto turn = co_await locks.acquire(second);
        secondTaken = locks.isHeld(second);
    };
    auto task = takeSecond();
    // Watched rather than awaited: sharing the first box's lock would make it wait forever.
    QTRY_VERIFY(secondTaken);
    QVERIFY(locks.isHeld(first));
}

QTEST_GUILESS_MAIN(BoxSerialisationTest)
#include "tst_box_serialisation.moc"
