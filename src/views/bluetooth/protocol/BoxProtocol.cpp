/*
 * Runs box commands over the box's characteristic. bleWriteReadLogic finds the matching service
 * and characteristic, waits for its turn from m_locks, writes the request chunks and the end mark,
 * pauses, and reads the answer. One QDeadlineTimer, started once the turn is granted, bounds every
 * step, and each Bluetooth call gets only the time left through awaitWithin. readAnswer repeats
 * read runs up to maxFailedReadRuns times; each run assembles the answer, stores the raw value in
 * m_state.response and passes the answer to handleAnswer.
 */
#include "views/bluetooth/protocol/BoxProtocol.h"

#include "views/bluetooth/protocol/AnswerAssembler.h"
#include "views/bluetooth/protocol/AnswerHandling.h"
#include "views/bluetooth/protocol/AwaitWithin.h"
#include "views/bluetooth/protocol/BoxConstants.h"
#include "views/bluetooth/protocol/CountAnswer.h"
#include "views/bluetooth/protocol/RequestFrame.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QTimer>
#include <QUuid>

using std::chrono::milliseconds;

namespace {

milliseconds remaining(QDeadlineTimer deadline)
{
    // An expired deadline gives 0, so the bounded call that follows gets no time at all.
    return milliseconds(deadline.remainingTime());
}

// A log line is one line: bytes of the box below the printable range are shown escaped.
QString printable(const QByteArray& raw)
{
    QString text;
    for (const char byte : raw) {
        const auto code = static_cast<uchar>(byte);
        // Example: byte 0x0A becomes the text \x0a, 0x7f becomes \x7f, and 'A' stays A; bytes from
        // 0x80 up become the character with the same code.
        if (code < 0x20 || code == 0x7f) {
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        } else {
            text += QChar(code);
        }
    }
    return text;
}

// The box needs at least the whole pause; Qt's default coarse timers may fire up to 5 % early.
QCoro::Task<> pause(milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

BoxProtocol::BoxProtocol(BleCentral* central, BoxProtocolTiming timing, QObject* parent)
    : QObject(parent), m_central(central), m_timing(timing)
{}

QDeadlineTimer BoxProtocol::newDeadline() const
{
    return QDeadlineTimer(m_timing.commandDeadline);
}

QCoro::Task<std::optional<QString>> BoxProtocol::bleWriteReadLogic(quint8 commandId, QString input,
                                                                   QList<BleService> services)
{
    const QUuid serviceUuid(QString::fromLatin1(BoxLink::serviceUUID));
    const QUuid charUuid(QString::fromLatin1(BoxLink::charUUID));
    std::optional<QString> answer;
    // There is no break: every matching characteristic gets the command, and a later answer
    // overwrites an earlier one.
    for (const BleService& service : services) {
        if (service.uuid != serviceUuid) {
            continue;
        }
        for (const BleCharacteristic& characteristic : service.characteristics) {
            if (characteristic.uuid != charUuid) {
                continue;
            }
            // turn is kept until the end of this iteration, so it spans the write, the pause and
            // the read.
            const auto turn = co_await m_locks.acquire(characteristic);
            // The deadline starts with the command's turn, not while it waits for it.
            const QDeadlineTimer deadline = newDeadline();
            // Write failures are only logged inside writeChunks, so the read below runs
            // regardless.
            co_await writeChunks(characteristic, requestChunks(commandId, input), deadline);
            co_await pause(m_timing.pauseBeforeRead);
            answer = co_await readAnswer(characteristic, commandId, deadline);
        }
    }
    co_return answer;
}

QCoro::Task<> BoxProtocol::bluetoothContinousWrite(BleCharacteristic characteristic,
                                                   QStringList chunks)
{
    // Each half used alone gets its own fresh deadline, so a write followed by a separate read may
    // take up to two deadlines.
    co_await writeChunks(std::move(characteristic), std::move(chunks), newDeadline());
}

QCoro::Task<std::optional<QString>>
BoxProtocol::bluetoothContinousRead(BleCharacteristic characteristic, quint8 commandId)
{
    co_return co_await readAnswer(std::move(characteristic), commandId, newDeadline());
}

QCoro::Task<QString> BoxProtocol::writeWithin(BleCharacteristic characteristic, QByteArray bytes,
                                              QDeadlineTimer deadline)
{
    if (!m_central) {
        co_return QStringLiteral("no Bluetooth LE central");
    }
    const auto status = co_await awaitWithin(m_central->writeWithoutResponse(characteristic, bytes),
                                             remaining(deadline));
    // Empty awaitWithin result means the deadline came first; otherwise the status's error text is
    // returned, which is empty on success.
    co_return status ? status->error : QStringLiteral("write did not end before the deadline");
}

QCoro::Task<> BoxProtocol::writeChunks(BleCharacteristic characteristic, QStringList chunks,
                                       QDeadlineTimer deadline)
{
    QString failure;
    for (const QString& chunk : std::as_const(chunks)) {
        // One write per chunk, each sent as Latin-1 bytes; the first failure stops the remaining
        // chunks.
        failure = co_await writeWithin(characteristic, chunk.toLatin1(), deadline);
        if (!failure.isEmpty()) {
            break;
        }
    }
    if (failure.isEmpty()) {
        // The end mark goes out only when every chunk was written, and only after its pause.
        co_await pause(m_timing.pauseBeforeEndMark);
        failure = co_await writeWithin(characteristic, QByteArray(1, BoxLink::endMark), deadline);
    }
    if (!failure.isEmpty()) {
        // The read still runs: the box may have taken the command all the same.
        qWarning().noquote() << "BLE CONTINOUS WRITE EXCEPTION: " + failure;
    }
}

QCoro::Task<std::optional<QString>>
BoxProtocol::readAnswer(BleCharacteristic characteristic, quint8 commandId, QDeadlineTimer deadline)
{
    for (int run = 1;; ++run) {
        const ReadRun result = co_await readRun(characteristic, commandId, deadline);
        switch (result.outcome) {
        case ReadRun::Outcome::Answered:
            // A repeated run only refreshes the module state; its answer is not passed on.
            co_return run == 1 ? std::optional(result.answerOrError) : std::nullopt;
        // A passed deadline ends the command at once, without a retry.
        case ReadRun::Outcome::DeadlinePassed:
            qWarning().noquote() << QStringLiteral(
                                        "BOX COMMAND %1 ENDED: no answer end within %2 ms")
                                        .arg(commandId)
                                        .arg(m_timing.commandDeadline.count());
            co_return std::nullopt;
        case ReadRun::Outcome::Failed:
            qWarning().noquote() << result.answerOrError;
            // A failed run falls through to the retry count below.
            break;
        }
        // Example: with maxFailedReadRuns at 3, runs 1 and 2 fail and retry, and a third failure
        // ends the command; with 1 or less, the first failure ends it.
        if (run >= m_timing.maxFailedReadRuns) {
            qWarning().noquote() << QStringLiteral(
                                        "BOX COMMAND %1 ENDED: %2 read runs failed in a row")
                                        .arg(commandId)
                                        .arg(run);
            co_return std::nullopt;
        }
        // The retry pause is capped by the time left: with 1200 ms left it lasts 1200 ms, not
        // 3000, and the next read then finds the deadline expired and ends as DeadlinePassed.
        co_await pause(std::min(m_timing.pauseBeforeRetry, remaining(deadline)));
    }
}

QCoro::Task<std::optional<BleResult<QByteArray>>>
BoxProtocol::readWithin(BleCharacteristic characteristic, QDeadlineTimer deadline)
{
    // Checked before the central, so an expired deadline ends as DeadlinePassed rather than as a
    // failure.
    if (deadline.hasExpired()) {
        co_return std::nullopt;
    }
    if (!m_central) {
        co_return BleResult<QByteArray>::failure(QStringLiteral("no Bluetooth LE central"));
    }
    co_return co_await awaitWithin(m_central->readCharacteristic(characteristic),
                                   remaining(deadline));
}

QCoro::Task<BoxProtocol::ReadRun> BoxProtocol::readRun(BleCharacteristic characteristic,
                                                       quint8 commandId, QDeadlineTimer deadline)
{
    using Outcome = ReadRun::Outcome;
    AnswerAssembler assembler;
    // The scan count command skips assembling; its value comes from the final read alone.
    if (commandId != BoxCommand::scanlistAnzahl) {
        while (!assembler.isComplete()) {
            const auto read = co_await readWithin(characteristic, deadline);
            if (!read) {
                co_return ReadRun{Outcome::DeadlinePassed, {}};
            }
            if (!read->ok()) {
                co_return ReadRun{Outcome::Failed, read->error};
            }
            // Every raw read replaces the stored response, so the latest value always stays in the
            // module state.
            m_state.response = *read->value;
            qInfo().noquote() << "ZELVORA BOX RESPONSE: " + printable(m_state.response);
            const QString error = assembler.feed(m_state.response);
            if (!error.isEmpty()) {
                co_return ReadRun{Outcome::Failed, error};
            }
        }
    }
    // After the answer end, one more read follows a pause; its value becomes the stored response.
    co_await pause(m_timing.pauseBeforeFinalRead);
    const auto finalRead = co_await readWithin(characteristic, deadline);
    if (!finalRead) {
        co_return ReadRun{Outcome::DeadlinePassed, {}};
    }
    if (!finalRead->ok()) {
        co_return ReadRun{Outcome::Failed, finalRead->error};
    }
    m_state.response = *finalRead->value;

    QString answer = assembler.answer();
    // For the scan count the answer is the count taken from the final read; for every other
    // command it is the assembled text.
    if (commandId == BoxCommand::scanlistAnzahl) {
        const auto count = singleBLECallResult(m_state.response);
        if (!count.ok()) {
            co_return ReadRun{Outcome::Failed, count.error};
        }
        answer = *count.value;
    }
    // handleAnswer updates the module state; an error makes this run Failed, so readAnswer may
    // retry.
    const QString error = handleAnswer(m_state, commandId, answer);
    if (!error.isEmpty()) {
        co_return ReadRun{Outcome::Failed, error};
    }
    co_return ReadRun{Outcome::Answered, answer};
}
