#include "ClockedBoxCentral.h"
#include "DemoMeters.h"
#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "fakes/FakeClockRun.h"
#include "fakes/LogCapture.h"

#include <QTest>

using namespace std::chrono_literals;
using Kind = ClockedBoxCentral::Operation::Kind;

// The box link's timing on a fake clock: the pauses the box needs, the silence after which a
// command gives up (and the long answers it must not cut), and results that come back too late.
class BoxLinkTimingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandIsPaced();
    void failedWriteIsLoggedAndReadStillRuns();
    void longAnswerOnSlowLinkIsReadWhole();
    void silentLinkEndsCommand_data();
    void silentLinkEndsCommand();
    void lateReadIsDroppedNotHandedOn();
    void destroyedProtocolEndsWaitingCommands_data();
    void destroyedProtocolEndsWaitingCommands();

private:
    using Answer = std::optional<QString>;
    FakeClockRun::Outcome<Answer> start(quint8 commandId)
    {
        return FakeClockRun::start(
            m_protocol->bleWriteReadLogic(commandId, QString(), m_central->services()));
    }
    Answer run(quint8 commandId)
    {
        const auto answer = FakeClockRun::finish(*m_clock, start(commandId));
        // A command never hangs: it has always ended once the alarms have run out.
        [&] {
            QVERIFY(answer);
        }();
        return answer.value_or(std::nullopt);
    }
    QList<ClockedBoxCentral::Operation> operations(Kind kind) const
    {
        QList<ClockedBoxCentral::Operation> matching;
        for (const auto& operation : m_central->operations()) {
            if (operation.kind == kind) {
                matching.append(operation);
            }
        }
        return matching;
    }

    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ClockedBoxCentral> m_central;
    std::unique_ptr<BoxProtocol> m_protocol;
};

void BoxLinkTimingTest::init()
{
    m_clock = std::make_unique<FakeClock>();
    m_central = std::make_unique<ClockedBoxCentral>(*m_clock);
    // The shipped pauses and silence limit.
    m_protocol = std::make_unique<BoxProtocol>(m_central.get(), BoxProtocolTiming{}, *m_clock);
}

void BoxLinkTimingTest::cleanup()
{
    // A read held to play a silent radio is answered, so that no coroutine is left waiting.
    while (m_central->heldReads() > 0) {
        m_central->releaseHeldRead(QByteArray(1, BoxLink::endMark));
    }
    FakeClockRun::settle();
}

void BoxLinkTimingTest::commandIsPaced()
{
    QVERIFY(run(BoxCommand::zaehlerlistLang));
    const auto writes = operations(Kind::Write);
    const auto reads = operations(Kind::Read);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].at, 0ms);
    QCOMPARE(writes[1].value, QByteArray("#"));
    QCOMPARE(writes[1].at, 50ms); // 50 ms before the end mark
    QVERIFY(reads.size() >= 3);
    QCOMPARE(reads.first().at, 150ms); // 100 ms before the first read
    // The answer's end byte, then 50 ms before the final read.
    QCOMPARE(reads[reads.size() - 2].value, QByteArray(1, BoxLink::answerEnd));
    QCOMPARE(reads[reads.size() - 2].at, 150ms);
    QCOMPARE(reads.last().at, 200ms);
}

void BoxLinkTimingTest::failedWriteIsLoggedAndReadStillRuns()
{
    m_central->failWrite(0);
    LogCapture log;
    QCOMPARE(run(BoxCommand::zaehlerlistLang), std::nullopt);
    QCOMPARE(log.count("BLE CONTINOUS WRITE EXCEPTION: write refused by the radio"), 1);
    // No end mark after a failed chunk; the read follows the write by the usual pause.
    QCOMPARE(operations(Kind::Write).size(), 1);
    const auto reads = operations(Kind::Read);
    QVERIFY(!reads.isEmpty());
    QCOMPARE(reads.first().at, 100ms);
}

void BoxLinkTimingTest::longAnswerOnSlowLinkIsReadWhole()
{
    m_central->box().setMeters(DemoMeters::generated(500), {});
    m_central->setReadTime(150ms);
    QVERIFY(run(BoxCommand::scanlist));
    // Longer in all than the silence limit, never silent for as long.
    QVERIFY(m_clock->now() > BoxProtocolTiming{}.silenceLimit);
    QCOMPARE(m_protocol->state().scanZaehlerBoxList->size(), 500);
}

void BoxLinkTimingTest::silentLinkEndsCommand_data()
{
    QTest::addColumn<bool>("readsHang");
    QTest::newRow("a read never comes back") << true;
    QTest::newRow("the box shows its end mark forever") << false;
}

void BoxLinkTimingTest::silentLinkEndsCommand()
{
    QFETCH(bool, readsHang);
    if (readsHang) {
        m_central->holdReads(true);
    } else {
        m_central->link().setFault(BoxFault::EndlessEndMark);
        m_central->setReadTime(10ms);
    }
    LogCapture log;
    QCOMPARE(run(BoxCommand::scanlist), std::nullopt);
    // The end mark was the last progress, at 50 ms.
    QCOMPARE(m_clock->now(), 50ms + BoxProtocolTiming{}.silenceLimit);
    QCOMPARE(log.count("no progress for 20000 ms"), 1);
}

void BoxLinkTimingTest::lateReadIsDroppedNotHandedOn()
{
    m_central->holdReads(true);
    QCOMPARE(run(BoxCommand::scanlist), std::nullopt);
    QCOMPARE(m_central->heldReads(), 1);
    m_central->holdReads(false);

    // The next command has begun when the first one's read comes back.
    const auto next = start(BoxCommand::zaehlerlistLang);
    QVERIFY(!*next);
    LogCapture log;
    const QByteArray stale = QByteArray("W3siUyI6IjEifV0=");
    m_central->releaseHeldRead(stale);
    FakeClockRun::settle();
    QCOMPARE(log.count("came back after it gave up; dropped"), 1);

    const auto answer = FakeClockRun::finish(*m_clock, next);
    QVERIFY(answer && *answer);
    QVERIFY(!(*answer)->contains(QStringLiteral("\"S\":\"1\"")));
    QVERIFY(m_protocol->state().response != stale);
    QCOMPARE(m_protocol->state().zaehlerListeLangBoxList->size(),
             DemoMeters::installedAtStart().size());
}

void BoxLinkTimingTest::destroyedProtocolEndsWaitingCommands_data()
{
    QTest::addColumn<bool>("onTheRadio");
    QTest::newRow("pausing between its writes") << false;
    QTest::newRow("waiting for a read") << true;
}

void BoxLinkTimingTest::destroyedProtocolEndsWaitingCommands()
{
    QFETCH(bool, onTheRadio);
    // One command runs, the next waits for its turn on the same characteristic.
    m_central->holdReads(true);
    const auto running = start(BoxCommand::scanlist);
    const auto queued = start(BoxCommand::zaehlerlistLang);
    while (onTheRadio && m_central->heldReads() == 0 && m_clock->advanceToNextAlarm()) {
        FakeClockRun::settle();
    }
    QCOMPARE(m_central->heldReads(), onTheRadio ? 1 : 0);
    QVERIFY(!*running && !*queued);
    m_protocol.reset();

    const auto runningAnswer = FakeClockRun::finish(*m_clock, running);
    QVERIFY(runningAnswer);
    QCOMPARE(*runningAnswer, std::nullopt);
    const auto queuedAnswer = FakeClockRun::finish(*m_clock, queued);
    QVERIFY(queuedAnswer);
    QCOMPARE(*queuedAnswer, std::nullopt);
    QCOMPARE(m_central->heldReads(), onTheRadio ? 1 : 0);

    if (onTheRadio) {
        // The radio answers long after: nobody is left to hand it to.
        LogCapture log;
        m_central->releaseHeldRead(QByteArray(1, BoxLink::endMark));
        FakeClockRun::settle();
        QCOMPARE(log.count("came back after it gave up; dropped"), 1);
    }
}

QTEST_GUILESS_MAIN(BoxLinkTimingTest)
#include "tst_box_link_timing.moc"
