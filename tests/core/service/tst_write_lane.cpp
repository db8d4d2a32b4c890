// The write lane hands the turn on in the order the writers came, each exactly once. A pass
// that sends one post and skips the next takes and gives back the lane twice in one go, while
// writes of other clients wait for it.
#include "service/WriteLane.h"

#include <QTest>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {
// Sends one post (the lane is held across a wait), then skips a superseded one (taken and
// given back without a wait).
QCoro::Task<> sendThenSkip(WriteLane& lane, QStringList& turns)
{
    {
        const auto turn = co_await lane.acquire();
        turns << "pass sends";
        co_await QCoro::sleepFor(20ms);
    }
    const auto turn = co_await lane.acquire();
    turns << "pass skips";
}

QCoro::Task<> save(WriteLane& lane, QStringList& turns, QString name)
{
    const auto turn = co_await lane.acquire();
    turns << name;
    co_await QCoro::sleepFor(5ms);
}
} // namespace

class WriteLaneTest : public QObject
{
    Q_OBJECT
private slots:
    void turnsGoInOrderOfArrival();
};

void WriteLaneTest::turnsGoInOrderOfArrival()
{
    WriteLane lane;
    QStringList turns;
    auto pass = sendThenSkip(lane, turns);
    auto first = save(lane, turns, "first save");
    auto second = save(lane, turns, "second save");
    QCoro::waitFor(std::move(pass));
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QTest::qWait(50); // a turn handed on twice would show here
    QCOMPARE(turns, (QStringList{"pass sends", "first save", "second save", "pass skips"}));
}

QTEST_GUILESS_MAIN(WriteLaneTest)
#include "tst_write_lane.moc"
