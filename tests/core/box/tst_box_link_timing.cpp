#include "ClockedBoxCentral.h"
#include "DemoMeters.h"
#include "box/BoxConstants.h"
#include "box/BoxFailureTexts.h"
#include "box/BoxProtocol.h"
#include "box/MeterNumber.h"
#include "fakes/FakeClockRun.h"
#include "fakes/LogCapture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Kind = ClockedBoxCentral::Operation::Kind;

namespace {

// Ways a box misbehaves that its simulation does not play.
enum class Misbehaviour {
    EndlessAnswer,        // a megabyte of answer, and no end byte
    RepeatsLastChunk,     // keeps its second chunk on the characteristic
    ReconnectBeforeRetry, // drops the link; reconnected, it shows its first chunk again
    Trickles,             // a new chunk every 15 s, never the end
};

// Slow enough that the repeats within the silence limit stay below the answer limit.
const auto readTime = 50ms;

// 180 bytes of answer text, different for every n: one chunk as the box cuts them.
QByteArray chunk(int n)
{
    return QByteArray::number(n).rightJustified(180, '7').toBase64();
}

ClockedBoxCentral::ReadScript scriptOf(Misbehaviour misbehaviour, const FakeClock& clock)
{
    using Read = Result<QByteArray>;
    switch (misbehaviour) {
    case Misbehaviour::EndlessAnswer:
        return [](int read) {
            constexpr int megabyteOfChunks = 1024 * 1024 / 180;
            return Read::success(read < megabyteOfChunks ? chunk(read) : QByteArray("#"));
        };
    case Misbehaviour::RepeatsLastChunk:
        return [](int read) {
            return Read::success(chunk(std::min(read, 1)));
        };
    case Misbehaviour::ReconnectBeforeRetry:
        return [](int read) {
            return read == 1 ? Read::failure(QStringLiteral("device disconnected"))
                             : Read::success(chunk(0));
        };
    case Misbehaviour::Trickles:
        // "#" while it has nothing new.
        return [&clock, last = -1](int) mutable {
            const int due = int(clock.now() / 15s);
            return Read::success(std::exchange(last, due) == due ? QByteArray("#") : chunk(due));
        };
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Misbehaviour)

// The box link's timing on a fake clock: the pauses the box needs, the silence after which a
// command gives up (and the long answers it must not cut), the bounds on one command's time and
// bytes that a misbehaving box runs into, and results that come back too late.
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
    void misbehavingBoxEndsCommand_data();
    void misbehavingBoxEndsCommand();
    void lateReadIsDroppedNotHandedOn_data();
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

void BoxLinkTimingTest::misbehavingBoxEndsCommand_data()
{
    QTest::addColumn<Misbehaviour>("misbehaviour");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("told");
    // When the command ends, counted from its last new chunk; zero: not checked.
    QTest::addColumn<int>("endsAfterProgressMs");

    QTest::newRow("a megabyte without end")
        << Misbehaviour::EndlessAnswer << "answer longer than 262144 bytes"
        << BoxFailureTexts::tooLong() << 0;
    QTest::newRow("its last chunk again and again")
        << Misbehaviour::RepeatsLastChunk << "no progress for 20000 ms"
        << BoxFailureTexts::noAnswer() << 20000;
    QTest::newRow("a reconnect before the retry")
        << Misbehaviour::ReconnectBeforeRetry << "no progress for 20000 ms"
        << BoxFailureTexts::noAnswer() << 20000;
    QTest::newRow("a new chunk now and then, never the end")
        << Misbehaviour::Trickles << "no answer end within 180000 ms in all"
        << BoxFailureTexts::noAnswer() << 0;
}

void BoxLinkTimingTest::misbehavingBoxEndsCommand()
{
    QFETCH(Misbehaviour, misbehaviour);
    QFETCH(QString, logged);
    QFETCH(QString, told);
    QFETCH(int, endsAfterProgressMs);
    QVERIFY(run(BoxCommand::scanlist));
    const SharedZaehlerBoxList before = m_protocol->state().scanZaehlerBoxList;
    const auto began = m_clock->now();
    m_central->setReadTime(readTime);
    m_central->scriptReads(scriptOf(misbehaviour, *m_clock));
    QSignalSpy failures(m_protocol.get(), &BoxProtocol::commandFailed);
    LogCapture log;

    QCOMPARE(run(BoxCommand::scanlist), std::nullopt);
    QVERIFY2(log.count(logged) == 1, qPrintable(log.lines().join('\n')));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), told);
    QCOMPARE(m_protocol->state().scanZaehlerBoxList, before);
    QVERIFY(m_clock->now() - began <= BoxProtocolTiming{}.commandLimit + 1s);
    if (endsAfterProgressMs > 0) {
        // The read of the last chunk that was new; repeats after it did not count.
        std::chrono::milliseconds lastNew{-1};
        QByteArray previous;
        for (const auto& read : operations(Kind::Read)) {
            if (read.at >= began && !read.value.isEmpty() && read.value != previous) {
                lastNew = read.at + readTime;
                previous = read.value;
            }
        }
        QCOMPARE(m_clock->now(), lastNew + std::chrono::milliseconds(endsAfterProgressMs));
    }
}

void BoxLinkTimingTest::lateReadIsDroppedNotHandedOn_data()
{
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("the late read comes back") << true;
    QTest::newRow("the late read never comes back") << false;
}

void BoxLinkTimingTest::lateReadIsDroppedNotHandedOn()
{
    QFETCH(bool, comesBack);
    m_central->holdReads(true);
    QCOMPARE(run(BoxCommand::scanlist), std::nullopt);
    QCOMPARE(m_central->heldReads(), 1);
    m_central->holdReads(false);
    const auto gaveUp = m_clock->now();
    const qsizetype writes = operations(Kind::Write).size();

    // The next command waits while the first one's read is on the radio.
    const auto next = start(BoxCommand::zaehlerlistLang);
    QVERIFY(!*next);
    QCOMPARE(operations(Kind::Write).size(), writes);
    LogCapture log;
    // A chunk of the scan list, cut inside a meter number.
    const QByteArray stale = QByteArray(R"([{"S":"4010)").toBase64();
    if (comesBack) {
        m_central->releaseHeldRead(stale);
        FakeClockRun::settle();
        QCOMPARE(log.count("came back after it gave up; dropped"), 1);
    }

    const auto answer = FakeClockRun::finish(*m_clock, next);
    QVERIFY(answer && *answer);
    QCOMPARE(log.count("still out after 20000 ms; starting anyway"), comesBack ? 0 : 1);
    QCOMPARE(operations(Kind::Write).at(writes).at,
             comesBack ? gaveUp : gaveUp + BoxProtocolTiming{}.silenceLimit);
    QVERIFY(m_protocol->state().response != stale);
    QStringList numbers;
    for (const ZaehlerBoxPtr& meter : *m_protocol->state().zaehlerListeLangBoxList) {
        QVERIFY2(isMeterNumber(meter->nr), qPrintable(meter->nr));
        numbers.append(meter->nr);
    }
    QCOMPARE(numbers, DemoMeters::installedAtStart());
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
    // Both end at once, without waiting for an alarm: nothing is left suspended.
    FakeClockRun::settle();
    QVERIFY(*running && *queued);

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
