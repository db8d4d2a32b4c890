/*
 * Runs one box command on a characteristic. bleWriteReadLogic takes the characteristic lock, waits
 * until earlier radio operations on it are back and begins a CommandRun with a fresh generation.
 * It then writes the request chunks and the end mark, reads answer chunks into an AnswerAssembler,
 * does a final read and hands the answer to handleAnswer, which fills m_state. Every radio
 * operation goes through withinLimits, which races it against an alarm set to timeLeft, counts it
 * in m_onRadio and lets deliverIfCurrent drop late results. Failures end in giveUp, every wait is
 * tracked in m_waits, and each coroutine checks its QPointer after each await.
 */
#include "box/BoxProtocol.h"

#include "box/AnswerAssembler.h"
#include "box/AnswerHandling.h"
#include "box/BoxConstants.h"
#include "box/BoxFailureTexts.h"
#include "box/CountAnswer.h"
#include "box/RequestFrame.h"
#include "common/LogRedaction.h"

#include <QDebug>
#include <QUuid>

using std::chrono::milliseconds;

namespace {

// True only for a value of exactly one byte equal to BoxLink::endMark; readRun counts such a read
// as no progress.
bool isEndMark(const QByteArray& value)
{
    return value.size() == 1 && value.front() == BoxLink::endMark;
}

// The answer of a command whose protocol was destroyed while it waited on the radio.
QString closedMessage()
{
    return QStringLiteral("box link closed");
}

} // namespace

BoxProtocol::BoxProtocol(BleCentral* central, BoxProtocolTiming timing, Clock& clock,
                         QObject* parent)
    : QObject(parent), m_central(central), m_timing(timing), m_clock(clock)
{}

BoxProtocol::~BoxProtocol()
{
    // Completes every tracked wait empty; the suspended coroutines resume later from the event
    // loop, find their QPointer null and end with nothing without touching members.
    m_waits.cancelAll();
}

BoxProtocol::CommandRun BoxProtocol::beginCommand(const BleCharacteristic& characteristic)
{
    CommandRun run{characteristic, CharacteristicLocks::keyOf(characteristic)};
    // Both times start at the command's turn, so the silence limit and the command limit are
    // measured from the same instant.
    run.started = run.lastProgress = m_clock.now();
    // A new generation replaces any current one on this key, so results still coming back for an
    // earlier command on the characteristic are dropped by deliverIfCurrent.
    run.generation = m_generations.begin(run.key);
    return run;
}

void BoxProtocol::endCommand(const CommandRun& run)
{
    // Removes the generation only if it is still this run's; a later command's generation on the
    // key stays.
    m_generations.end(run.key, run.generation);
}

milliseconds BoxProtocol::timeLeft(const CommandRun& run) const
{
    const milliseconds now = m_clock.now();
    // The smaller of the two remainders, negative once a limit has passed. Example with the
    // default limits: started 0, lastProgress 170000, now 175000 gives min(20000 − 5000, 180000 −
    // 175000) = 5000 ms.
    return std::min(m_timing.silenceLimit - (now - run.lastProgress),
                    m_timing.commandLimit - (now - run.started));
}

void BoxProtocol::giveUp(quint8 commandId, const QString& reason, const QString& userText)
{
    qWarning().noquote() << QStringLiteral("BOX COMMAND %1 ENDED: ").arg(commandId) + reason;
    emit commandFailed(userText);
}

QCoro::Task<> BoxProtocol::pause(milliseconds duration)
{
    auto done = BlePendingResult<bool>::create();
    // Tracked so that destroying the protocol completes this wait empty at once instead of leaving
    // the coroutine on the alarm.
    const auto cancellable = m_waits.track(done);
    const auto alarm = m_clock.callAfter(duration, [done] { done->complete(true); });
    co_await done->wait();
}

QCoro::Task<> BoxProtocol::radioIdle(QString key)
{
    // No operation of an earlier command is out on this key, so the command starts at once.
    if (!m_onRadio.contains(key)) {
        co_return;
    }
    const QPointer<BoxProtocol> self(this);
    auto idle = BlePendingResult<bool>::create();
    // radioOperationEnded completes this with true when the key's count reaches zero; the alarm
    // below completes it with false after the silence limit.
    m_radioIdle.insert(key, idle);
    const auto cancellable = m_waits.track(idle);
    const auto alarm = m_clock.callAfter(m_timing.silenceLimit, [idle] { idle->complete(false); });
    // An empty result, from cancellation on destruction, counts as not come back.
    const bool cameBack = (co_await idle->wait()).value_or(false);
    if (!self) {
        co_return;
    }
    // Removed so that no finished wait stays registered for the key.
    m_radioIdle.remove(key);
    if (!cameBack) {
        qWarning().noquote() << QStringLiteral("BOX LINK: an earlier command's radio operation "
                                               "is still out after %1 ms; starting anyway")
                                    .arg(m_timing.silenceLimit.count());
    }
}

void BoxProtocol::radioOperationEnded(const QString& key)
{
    const auto it = m_onRadio.find(key);
    // Decrements the key's count; only the last outstanding operation erases the entry and wakes
    // the waiting command, and an unknown key is ignored.
    if (it == m_onRadio.end() || --*it > 0) {
        return;
    }
    m_onRadio.erase(it);
    if (const auto idle = m_radioIdle.value(key)) {
        idle->complete(true);
    }
}

QCoro::Task<std::optional<QString>> BoxProtocol::bleWriteReadLogic(quint8 commandId, QString input,
                                                                   QList<BleService> services)
{
    const QUuid serviceUuid(QString::fromLatin1(BoxLink::serviceUUID));
    const QUuid charUuid(QString::fromLatin1(BoxLink::charUUID));
    const QPointer<BoxProtocol> self(this);
    // Overwritten by each matching characteristic, so the last one's answer is returned; stays
    // empty when none matched.
    std::optional<QString> answer;
    for (const BleService& service : services) {
        if (service.uuid != serviceUuid) {
            continue;
        }
        for (const BleCharacteristic& characteristic : service.characteristics) {
            if (characteristic.uuid != charUuid) {
                continue;
            }
            // The guard lives until the end of this loop iteration, so the characteristic stays
            // locked through write, pause and read, and its release hands the turn straight to the
            // next waiter.
            const auto turn = co_await m_locks.acquire(characteristic);
            // After each await the protocol may have been destroyed; then the command returns
            // nothing without touching any member.
            if (!self) {
                co_return std::nullopt;
            }
            // A read of a command that gave up may still be on the radio; its late value must
            // never be taken for one of this command's reads.
            co_await radioIdle(CharacteristicLocks::keyOf(characteristic));
            if (!self) {
                co_return std::nullopt;
            }
            // The limits are measured from the command's turn, not while it waits for it.
            CommandRun run = beginCommand(characteristic);
            // A failed write is only logged inside writeChunks; the pause and read below still
            // run.
            co_await writeChunks(run, requestChunks(commandId, input));
            if (!self) {
                co_return std::nullopt;
            }
            co_await pause(m_timing.pauseBeforeRead);
            if (!self) {
                co_return std::nullopt;
            }
            // Empty on any failure, after readAnswer has already emitted commandFailed.
            answer = co_await readAnswer(run, commandId);
            if (!self) {
                co_return std::nullopt;
            }
            endCommand(run);
        }
    }
    co_return answer;
}

QCoro::Task<> BoxProtocol::bluetoothContinousWrite(BleCharacteristic characteristic,
                                                   QStringList chunks)
{
    const QPointer<BoxProtocol> self(this);
    // Used alone, the write half gets its own run and generation, so its limits start here.
    CommandRun run = beginCommand(characteristic);
    co_await writeChunks(run, std::move(chunks));
    if (self) {
        endCommand(run);
    }
}

QCoro::Task<std::optional<QString>>
BoxProtocol::bluetoothContinousRead(BleCharacteristic characteristic, quint8 commandId)
{
    const QPointer<BoxProtocol> self(this);
    // The read half likewise starts its own run and generation here.
    CommandRun run = beginCommand(characteristic);
    const auto answer = co_await readAnswer(run, commandId);
    if (!self) {
        co_return std::nullopt;
    }
    endCommand(run);
    co_return answer;
}

template <class T>
QCoro::Task<> BoxProtocol::deliverIfCurrent(QCoro::Task<T> operation,
                                            std::shared_ptr<BlePendingResult<T>> pending,
                                            QPointer<BoxProtocol> self, QString key,
                                            quint64 generation)
{
    T result = co_await std::move(operation);
    if (self) {
        // Counted off the radio whether or not the result is still wanted, so radioIdle can let
        // the next command start.
        self->radioOperationEnded(key);
    }
    // Dropped when the protocol is gone, the command has ended or been replaced on the key, or the
    // alarm already completed pending with nothing.
    if (!self || !self->m_generations.isCurrent(key, generation) || pending->isDone()) {
        qInfo().noquote() << QStringLiteral("BOX LINK: result of command %1 came back after it "
                                            "gave up; dropped")
                                 .arg(generation);
        co_return;
    }
    pending->complete(std::move(result));
}

template <class T>
QCoro::Task<std::optional<T>> BoxProtocol::withinLimits(const CommandRun& run,
                                                        QCoro::Task<T> operation)
{
    auto pending = BlePendingResult<T>::create();
    const auto cancellable = m_waits.track(pending);
    // Counted before the operation starts, so the decrement in deliverIfCurrent always finds its
    // entry even when the operation ends at once.
    ++m_onRadio[run.key];
    // Not awaited: it runs on its own and completes pending when the operation returns, while this
    // coroutine waits on pending alone.
    deliverIfCurrent(std::move(operation), pending, QPointer(this), run.key, run.generation);
    const auto alarm =
        m_clock.callAfter(timeLeft(run), [pending] { pending->complete(std::nullopt); });
    // Whichever completes pending first decides: the operation's result, the alarm's nothing or
    // the cancellation's nothing.
    co_return co_await pending->wait();
}

QCoro::Task<QString> BoxProtocol::writeWithin(CommandRun& run, QByteArray bytes)
{
    if (!m_central) {
        co_return QStringLiteral("no Bluetooth LE central");
    }
    const QPointer<BoxProtocol> self(this);
    const auto status =
        co_await withinLimits(run, m_central->writeWithoutResponse(run.characteristic, bytes));
    if (!self) {
        co_return closedMessage();
    }
    // Empty: a limit passed before the write came back.
    if (!status) {
        co_return QStringLiteral("write did not end within the command's limits");
    }
    // Only a completed write counts as progress and pushes the silence limit back.
    if (status->ok()) {
        noteProgress(run);
    }
    // writeChunks takes an empty text as success and goes on.
    co_return status->error;
}

QCoro::Task<> BoxProtocol::writeChunks(CommandRun& run, QStringList chunks)
{
    const QPointer<BoxProtocol> self(this);
    QString failure;
    // Stops at the first failed chunk; the end mark is written only after every chunk went
    // through.
    for (const QString& chunk : std::as_const(chunks)) {
        failure = co_await writeWithin(run, chunk.toLatin1());
        if (!failure.isEmpty()) {
            break;
        }
    }
    if (failure.isEmpty()) {
        co_await pause(m_timing.pauseBeforeEndMark);
        // Preset so that, if the protocol went away during the pause, the failure reads as a
        // closed link and no end mark is written.
        failure = closedMessage();
        if (self) {
            failure = co_await writeWithin(run, QByteArray(1, BoxLink::endMark));
        }
    }
    if (!failure.isEmpty()) {
        // The read still runs: the box may have taken the command all the same.
        qWarning().noquote() << "BLE CONTINOUS WRITE EXCEPTION: " + failure;
    }
}

QCoro::Task<std::optional<QString>> BoxProtocol::readAnswer(CommandRun& run, quint8 commandId)
{
    const QPointer<BoxProtocol> self(this);
    // attempt counts read runs; the loop is left only through co_return.
    for (int attempt = 1;; ++attempt) {
        const ReadRun result = co_await readRun(run, commandId);
        if (!self) {
            co_return std::nullopt;
        }
        switch (result.outcome) {
        case ReadRun::Outcome::Answered:
            if (attempt == 1) {
                co_return result.answerOrError;
            }
            // A repeated run only refreshes the module state: the command's answer was lost.
            giveUp(commandId, QStringLiteral("answered only after a failed read run"),
                   BoxFailureTexts::damaged());
            co_return std::nullopt;
        case ReadRun::Outcome::OutOfTime:
            // Tells which limit ended the command: with the defaults, 180000 ms since the start
            // means the command limit, otherwise the silence limit.
            if (m_clock.now() - run.started >= m_timing.commandLimit) {
                giveUp(commandId,
                       QStringLiteral("no answer end within %1 ms in all")
                           .arg(m_timing.commandLimit.count()),
                       BoxFailureTexts::noAnswer());
            } else {
                giveUp(commandId,
                       QStringLiteral("no answer end, and no progress for %1 ms")
                           .arg(m_timing.silenceLimit.count()),
                       BoxFailureTexts::noAnswer());
            }
            co_return std::nullopt;
        case ReadRun::Outcome::TooLong:
            giveUp(commandId, result.answerOrError, BoxFailureTexts::tooLong());
            co_return std::nullopt;
        // Only failed runs are retried; every other outcome has returned above.
        case ReadRun::Outcome::Failed:
            // The error may quote the answer, and hints may carry names.
            qWarning().noquote() << redactSecrets(result.answerOrError);
            break;
        }
        // With maxFailedReadRuns 3, runs 1 and 2 fail and are each followed by a pause, and when
        // run 3 fails the command gives up.
        if (attempt >= m_timing.maxFailedReadRuns) {
            giveUp(commandId, QStringLiteral("%1 read runs failed in a row").arg(attempt),
                   BoxFailureTexts::damaged());
            co_return std::nullopt;
        }
        // The pause is capped at what remains of the limits, so a retry does not wait past them.
        co_await pause(std::min(m_timing.pauseBeforeRetry, timeLeft(run)));
        if (!self) {
            co_return std::nullopt;
        }
    }
}

QCoro::Task<std::optional<Result<QByteArray>>> BoxProtocol::readWithin(const CommandRun& run)
{
    // A limit already passed answers empty without touching the radio, which readRun turns into
    // OutOfTime.
    if (timeLeft(run) <= milliseconds{0}) {
        co_return std::nullopt;
    }
    if (!m_central) {
        co_return Result<QByteArray>::failure(QStringLiteral("no Bluetooth LE central"));
    }
    co_return co_await withinLimits(run, m_central->readCharacteristic(run.characteristic));
}

QCoro::Task<BoxProtocol::ReadRun> BoxProtocol::readRun(CommandRun& run, quint8 commandId)
{
    using Outcome = ReadRun::Outcome;
    const QPointer<BoxProtocol> self(this);
    // A fresh assembler for each run, so a retried run starts the answer over.
    AnswerAssembler assembler(BoxLink::maxAnswerBytes);
    int reads = 0;
    // The count command is not read in chunks: its answer comes from the final read alone.
    if (commandId != BoxCommand::scanlistAnzahl) {
        while (!assembler.isComplete()) {
            const auto read = co_await readWithin(run);
            if (!self) {
                co_return ReadRun{Outcome::Failed, closedMessage()};
            }
            if (!read) {
                co_return ReadRun{Outcome::OutOfTime, {}};
            }
            if (!read->ok()) {
                co_return ReadRun{Outcome::Failed, read->error};
            }
            ++reads;
            // Every read value becomes the module state's last response, even one the assembler
            // then refuses.
            m_state.response = *read->value;
            const QString error = assembler.feed(m_state.response);
            if (!error.isEmpty()) {
                // Only an answer that grew too long becomes TooLong; any other assembler error is
                // a Failed run and may be retried.
                co_return ReadRun{assembler.isTooLong() ? Outcome::TooLong : Outcome::Failed,
                                  error};
            }
            // Only a new chunk is progress: the end mark or the same bytes read again leave
            // lastProgress as it was, so a box showing either runs into the silence limit.
            if (!isEndMark(m_state.response) && m_state.response != run.lastChunk) {
                noteProgress(run);
                run.lastChunk = m_state.response;
            }
        }
        // The answer's size only: its text may carry names, and the screens log it redacted.
        qInfo().noquote() << QStringLiteral("ZELVORA BOX RESPONSE: command %1, %2 characters "
                                            "in %3 reads")
                                 .arg(commandId)
                                 .arg(assembler.answer().size())
                                 .arg(reads);
    }
    // One more read follows a pause once the answer is complete; for the count command it is the
    // only read.
    co_await pause(m_timing.pauseBeforeFinalRead);
    if (!self) {
        co_return ReadRun{Outcome::Failed, closedMessage()};
    }
    const auto finalRead = co_await readWithin(run);
    if (!self) {
        co_return ReadRun{Outcome::Failed, closedMessage()};
    }
    if (!finalRead) {
        co_return ReadRun{Outcome::OutOfTime, {}};
    }
    if (!finalRead->ok()) {
        co_return ReadRun{Outcome::Failed, finalRead->error};
    }
    m_state.response = *finalRead->value;

    QString answer = assembler.answer();
    if (commandId == BoxCommand::scanlistAnzahl) {
        // The final read's value is parsed as the count, and its text becomes the answer.
        const auto count = singleBLECallResult(m_state.response);
        if (!count.ok()) {
            co_return ReadRun{Outcome::Failed, count.error};
        }
        answer = *count.value;
    }
    // handleAnswer stores the answer in m_state; an error text from it makes the run Failed, so it
    // is retried.
    const QString error = handleAnswer(m_state, commandId, answer);
    if (!error.isEmpty()) {
        co_return ReadRun{Outcome::Failed, error};
    }
    co_return ReadRun{Outcome::Answered, answer};
}

#include "moc_BoxProtocol.cpp"
