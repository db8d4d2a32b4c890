#include "box/BoxProtocol.h"

#include "box/AnswerAssembler.h"
#include "box/AnswerHandling.h"
#include "box/BoxConstants.h"
#include "box/CountAnswer.h"
#include "box/RequestFrame.h"

#include <QDebug>
#include <QUuid>

using std::chrono::milliseconds;

namespace {

// A log line is one line: bytes of the box below the printable range are shown escaped.
QString printable(const QByteArray& raw)
{
    QString text;
    for (const char byte : raw) {
        const auto code = static_cast<uchar>(byte);
        if (code < 0x20 || code == 0x7f) {
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        } else {
            text += QChar(code);
        }
    }
    return text;
}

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

BoxProtocol::CommandRun BoxProtocol::beginCommand(const BleCharacteristic& characteristic)
{
    CommandRun run{characteristic, CharacteristicLocks::keyOf(characteristic), 0, m_clock.now()};
    run.generation = m_generations.begin(run.key);
    return run;
}

void BoxProtocol::endCommand(const CommandRun& run)
{
    m_generations.end(run.key, run.generation);
}

milliseconds BoxProtocol::silenceLeft(const CommandRun& run) const
{
    return m_timing.silenceLimit - (m_clock.now() - run.lastProgress);
}

QCoro::Task<> BoxProtocol::pause(milliseconds duration)
{
    auto done = BlePendingResult<bool>::create();
    const auto alarm = m_clock.callAfter(duration, [done] { done->complete(true); });
    co_await done->wait();
}

QCoro::Task<std::optional<QString>> BoxProtocol::bleWriteReadLogic(quint8 commandId, QString input,
                                                                   QList<BleService> services)
{
    const QUuid serviceUuid(QString::fromLatin1(BoxLink::serviceUUID));
    const QUuid charUuid(QString::fromLatin1(BoxLink::charUUID));
    const QPointer<BoxProtocol> self(this);
    std::optional<QString> answer;
    for (const BleService& service : services) {
        if (service.uuid != serviceUuid) {
            continue;
        }
        for (const BleCharacteristic& characteristic : service.characteristics) {
            if (characteristic.uuid != charUuid) {
                continue;
            }
            const auto turn = co_await m_locks.acquire(characteristic);
            if (!self) {
                co_return std::nullopt;
            }
            // The silence is measured from the command's turn, not while it waits for it.
            CommandRun run = beginCommand(characteristic);
            co_await writeChunks(run, requestChunks(commandId, input));
            if (!self) {
                co_return std::nullopt;
            }
            co_await pause(m_timing.pauseBeforeRead);
            if (!self) {
                co_return std::nullopt;
            }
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
    if (!self || !self->m_generations.isCurrent(key, generation) || pending->isDone()) {
        qInfo().noquote() << QStringLiteral("BOX LINK: result of command %1 came back after it "
                                            "gave up; dropped")
                                 .arg(generation);
        co_return;
    }
    pending->complete(std::move(result));
}

template <class T>
QCoro::Task<std::optional<T>> BoxProtocol::withinSilence(const CommandRun& run,
                                                         QCoro::Task<T> operation)
{
    auto pending = BlePendingResult<T>::create();
    deliverIfCurrent(std::move(operation), pending, QPointer(this), run.key, run.generation);
    const auto alarm =
        m_clock.callAfter(silenceLeft(run), [pending] { pending->complete(std::nullopt); });
    co_return co_await pending->wait();
}

QCoro::Task<QString> BoxProtocol::writeWithin(CommandRun& run, QByteArray bytes)
{
    if (!m_central) {
        co_return QStringLiteral("no Bluetooth LE central");
    }
    const QPointer<BoxProtocol> self(this);
    const auto status =
        co_await withinSilence(run, m_central->writeWithoutResponse(run.characteristic, bytes));
    if (!self) {
        co_return closedMessage();
    }
    if (!status) {
        co_return QStringLiteral("write did not end within %1 ms")
            .arg(m_timing.silenceLimit.count());
    }
    if (status->ok()) {
        noteProgress(run);
    }
    co_return status->error;
}

QCoro::Task<> BoxProtocol::writeChunks(CommandRun& run, QStringList chunks)
{
    const QPointer<BoxProtocol> self(this);
    QString failure;
    for (const QString& chunk : std::as_const(chunks)) {
        failure = co_await writeWithin(run, chunk.toLatin1());
        if (!failure.isEmpty()) {
            break;
        }
    }
    if (failure.isEmpty()) {
        co_await pause(m_timing.pauseBeforeEndMark);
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
    for (int attempt = 1;; ++attempt) {
        const ReadRun result = co_await readRun(run, commandId);
        if (!self) {
            co_return std::nullopt;
        }
        switch (result.outcome) {
        case ReadRun::Outcome::Answered:
            // A repeated run only refreshes the module state; its answer is not passed on.
            co_return attempt == 1 ? std::optional(result.answerOrError) : std::nullopt;
        case ReadRun::Outcome::Silent:
            qWarning().noquote()
                << QStringLiteral("BOX COMMAND %1 ENDED: no answer end, and no progress for %2 ms")
                       .arg(commandId)
                       .arg(m_timing.silenceLimit.count());
            co_return std::nullopt;
        case ReadRun::Outcome::Failed:
            qWarning().noquote() << result.answerOrError;
            break;
        }
        if (attempt >= m_timing.maxFailedReadRuns) {
            qWarning().noquote() << QStringLiteral(
                                        "BOX COMMAND %1 ENDED: %2 read runs failed in a row")
                                        .arg(commandId)
                                        .arg(attempt);
            co_return std::nullopt;
        }
        co_await pause(std::min(m_timing.pauseBeforeRetry, silenceLeft(run)));
        if (!self) {
            co_return std::nullopt;
        }
    }
}

QCoro::Task<std::optional<Result<QByteArray>>> BoxProtocol::readWithin(const CommandRun& run)
{
    if (silenceLeft(run) <= milliseconds{0}) {
        co_return std::nullopt;
    }
    if (!m_central) {
        co_return Result<QByteArray>::failure(QStringLiteral("no Bluetooth LE central"));
    }
    co_return co_await withinSilence(run, m_central->readCharacteristic(run.characteristic));
}

QCoro::Task<BoxProtocol::ReadRun> BoxProtocol::readRun(CommandRun& run, quint8 commandId)
{
    using Outcome = ReadRun::Outcome;
    const QPointer<BoxProtocol> self(this);
    AnswerAssembler assembler;
    if (commandId != BoxCommand::scanlistAnzahl) {
        while (!assembler.isComplete()) {
            const auto read = co_await readWithin(run);
            if (!self) {
                co_return ReadRun{Outcome::Failed, closedMessage()};
            }
            if (!read) {
                co_return ReadRun{Outcome::Silent, {}};
            }
            if (!read->ok()) {
                co_return ReadRun{Outcome::Failed, read->error};
            }
            m_state.response = *read->value;
            qInfo().noquote() << "ZELVORA BOX RESPONSE: " + printable(m_state.response);
            const QString error = assembler.feed(m_state.response);
            if (!error.isEmpty()) {
                co_return ReadRun{Outcome::Failed, error};
            }
            if (!isEndMark(m_state.response)) {
                noteProgress(run);
            }
        }
    }
    co_await pause(m_timing.pauseBeforeFinalRead);
    if (!self) {
        co_return ReadRun{Outcome::Failed, closedMessage()};
    }
    const auto finalRead = co_await readWithin(run);
    if (!self) {
        co_return ReadRun{Outcome::Failed, closedMessage()};
    }
    if (!finalRead) {
        co_return ReadRun{Outcome::Silent, {}};
    }
    if (!finalRead->ok()) {
        co_return ReadRun{Outcome::Failed, finalRead->error};
    }
    m_state.response = *finalRead->value;

    QString answer = assembler.answer();
    if (commandId == BoxCommand::scanlistAnzahl) {
        const auto count = singleBLECallResult(m_state.response);
        if (!count.ok()) {
            co_return ReadRun{Outcome::Failed, count.error};
        }
        answer = *count.value;
    }
    const QString error = handleAnswer(m_state, commandId, answer);
    if (!error.isEmpty()) {
        co_return ReadRun{Outcome::Failed, error};
    }
    co_return ReadRun{Outcome::Answered, answer};
}
