#pragma once

#include "box/BoxModuleState.h"
#include "box/BoxProtocolTiming.h"
#include "box/CancellableWaits.h"
#include "box/CharacteristicLocks.h"
#include "box/CommandGenerations.h"
#include "common/SystemClock.h"
#include "system/BleCentral.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// The box command protocol: writes a command to the box's characteristic, reads the answer
// back and keeps the last answers in the module state. One instance serves one box (its
// session), so its lists are that box's alone.
// Every failure ends as a log line, a text for the user (commandFailed) and an answer of
// nothing; no command outlives the silence limit without progress nor the command limit in all,
// no answer grows past BoxLink::maxAnswerBytes, and nothing that comes back after a command
// gave up reaches another: the next command waits until it is off the radio.
// Destroyed while commands wait, each of them ends with nothing at once and touches none of
// its state.
class BoxProtocol : public QObject
{
    Q_OBJECT
public:
    // `clock` paces the commands and measures the silence; it must outlive the protocol.
    explicit BoxProtocol(BleCentral* central, BoxProtocolTiming timing = {},
                         Clock& clock = SystemClock::instance(), QObject* parent = nullptr);
    ~BoxProtocol() override;

    BoxModuleState& state() { return m_state; }
    const BoxProtocolTiming& timing() const { return m_timing; }

    // The plain mirror of the connection state; whoever holds that state keeps it current.
    void setBleConnected(bool connected) { m_state.bleConnected = connected; }

    // Sends the command on every matching characteristic of `services` (the services just
    // discovered on the connected box) and answers the last answer; nothing when no
    // characteristic matched, the answer failed or the link fell silent.
    QCoro::Task<std::optional<QString>> bleWriteReadLogic(quint8 commandId, QString input,
                                                          QList<BleService> services);

    // The two halves of a command, each a command of its own when used alone.
    QCoro::Task<> bluetoothContinousWrite(BleCharacteristic characteristic, QStringList chunks);
    QCoro::Task<std::optional<QString>> bluetoothContinousRead(BleCharacteristic characteristic,
                                                               quint8 commandId);

signals:
    // A command that was sent ended without its answer; `text` tells the user, in German.
    void commandFailed(const QString& text);

private:
    // One command on one characteristic: its generation, when it began and last made progress,
    // and the last answer chunk read (the same bytes again are no progress).
    struct CommandRun
    {
        BleCharacteristic characteristic;
        QString key;
        quint64 generation = 0;
        std::chrono::milliseconds started{0};
        std::chrono::milliseconds lastProgress{0};
        QByteArray lastChunk;
    };
    struct ReadRun
    {
        // OutOfTime: the silence limit or the command limit has passed.
        enum class Outcome { Answered, Failed, OutOfTime, TooLong };
        Outcome outcome = Outcome::Failed;
        QString answerOrError;
    };

    CommandRun beginCommand(const BleCharacteristic& characteristic);
    void endCommand(const CommandRun& run);
    void noteProgress(CommandRun& run) const { run.lastProgress = m_clock.now(); }
    // Until the first of the silence limit and the command limit.
    std::chrono::milliseconds timeLeft(const CommandRun& run) const;
    // Ends a command without its answer: the log line, and the user's text.
    void giveUp(quint8 commandId, const QString& reason, const QString& userText);

    QCoro::Task<> pause(std::chrono::milliseconds duration);
    // Until no radio operation of an earlier command on `key` is outstanding, or the silence
    // limit has passed.
    QCoro::Task<> radioIdle(QString key);
    void radioOperationEnded(const QString& key);
    QCoro::Task<> writeChunks(CommandRun& run, QStringList chunks);
    QCoro::Task<std::optional<QString>> readAnswer(CommandRun& run, quint8 commandId);
    QCoro::Task<ReadRun> readRun(CommandRun& run, quint8 commandId);
    // A write bounded by the command's limits; an error text on failure.
    QCoro::Task<QString> writeWithin(CommandRun& run, QByteArray bytes);
    // A read bounded by the command's limits; empty once one has passed, an error text on
    // failure.
    QCoro::Task<std::optional<Result<QByteArray>>> readWithin(const CommandRun& run);
    // Awaits a radio operation of `run` until the first of its limits; a result that comes back
    // later, or after the command ended, is dropped.
    template <class T>
    QCoro::Task<std::optional<T>> withinLimits(const CommandRun& run, QCoro::Task<T> operation);
    template <class T>
    static QCoro::Task<>
    deliverIfCurrent(QCoro::Task<T> operation, std::shared_ptr<BlePendingResult<T>> pending,
                     QPointer<BoxProtocol> self, QString key, quint64 generation);

    QPointer<BleCentral> m_central;
    BoxProtocolTiming m_timing;
    Clock& m_clock;
    BoxModuleState m_state;
    CharacteristicLocks m_locks;
    CommandGenerations m_generations;
    // Radio operations not back yet, by characteristic, also those of commands that gave up;
    // and the command waiting until there are none.
    QHash<QString, int> m_onRadio;
    QHash<QString, std::shared_ptr<BlePendingResult<bool>>> m_radioIdle;
    CancellableWaits m_waits;
};
