#include "system/BlePendingResult.h"
#include "views/box/bloc/BoxCommandQueue.h"

#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// A command that notes its start and end around a wait the test ends; `token` lives as long as
// the command is held by the queue or its frame is suspended.
QCoro::Task<> tracedCommand(QStringList& trace, QString name,
                            std::shared_ptr<BlePendingResult<bool>> release,
                            [[maybe_unused]] std::shared_ptr<int> token)
{
    trace.append(name + "+");
    co_await release->wait();
    trace.append(name + "-");
}

BoxCommandQueue::Command traced(QStringList& trace, const QString& name,
                                const std::shared_ptr<BlePendingResult<bool>>& release,
                                const std::shared_ptr<int>& token = std::make_shared<int>())
{
    return [&trace, name, release, token] {
        return tracedCommand(trace, name, release, token);
    };
}

} // namespace

// How a screen holder's box commands are kept apart, and how they end with the holder.
class BoxCommandQueueTest : public QObject
{
    Q_OBJECT
private slots:
    void runsOneAtATimeInOrder();
    void failingCommandDoesNotStopQueue();
    void closingDropsWaitingAndLeavesNothingSuspended();
};

void BoxCommandQueueTest::runsOneAtATimeInOrder()
{
    QStringList trace;
    BoxCommandQueue queue;
    const auto first = BlePendingResult<bool>::create();
    const auto second = BlePendingResult<bool>::create();
    queue.add(traced(trace, "a", first));
    queue.add(traced(trace, "b", second));
    QCOMPARE(queue.pendingCount(), 2);
    // The second is released first: a queue that overlapped commands would end it first.
    second->complete(true);
    QTest::qWait(10);
    QCOMPARE(trace, QStringList({"a+"}));
    first->complete(true);
    QTRY_COMPARE(queue.pendingCount(), 0);
    QCOMPARE(trace, QStringList({"a+", "a-", "b+", "b-"}));
}

void BoxCommandQueueTest::failingCommandDoesNotStopQueue()
{
    QStringList trace;
    BoxCommandQueue queue;
    const auto release = BlePendingResult<bool>::create();
    queue.add([release]() -> QCoro::Task<> {
        return [](std::shared_ptr<BlePendingResult<bool>> answer) -> QCoro::Task<> {
            co_await answer->wait();
            throw std::runtime_error("box gone");
        }(release);
    });
    const auto next = BlePendingResult<bool>::create();
    queue.add(traced(trace, "next", next));
    release->complete(true);
    QTRY_COMPARE(trace, QStringList({"next+"}));
    // Ended, so that no command is left suspended when the test ends.
    next->complete(true);
    QTRY_COMPARE(queue.pendingCount(), 0);
}

void BoxCommandQueueTest::closingDropsWaitingAndLeavesNothingSuspended()
{
    QStringList trace;
    const auto running = BlePendingResult<bool>::create();
    auto runningToken = std::make_shared<int>();
    auto waitingToken = std::make_shared<int>();
    const std::weak_ptr<int> runningHeld = runningToken;
    const std::weak_ptr<int> waitingHeld = waitingToken;
    auto queue = std::make_unique<BoxCommandQueue>();
    queue->add(traced(trace, "running", running, std::exchange(runningToken, {})));
    queue->add(traced(trace, "waiting", BlePendingResult<bool>::create(),
                      std::exchange(waitingToken, {})));
    queue->add(traced(trace, "last", BlePendingResult<bool>::create()));

    queue.reset();
    // The commands not started are let go at once, before the event loop runs again.
    QVERIFY(waitingHeld.expired());
    QVERIFY(!runningHeld.expired());
    // The running one ends when its wait does, and with it the queue's own frame.
    running->complete(true);
    QTRY_VERIFY(runningHeld.expired());
    QCOMPARE(trace, QStringList({"running+", "running-"}));
}

QTEST_MAIN(BoxCommandQueueTest)
#include "tst_box_command_queue.moc"
