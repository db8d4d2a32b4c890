#pragma once

#include "box/BoxModuleState.h"
#include "box/BoxProtocolTiming.h"
#include "box/CharacteristicLocks.h"
#include "box/CommandGenerations.h"
#include "common/SystemClock.h"
#include "system/BleCentral.h"

#include <QCoro/QCoroTask>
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
// Every failure ends as a log line and an answer of nothing; no command outlives the silence
// limit without progress, and nothing that comes back after a command gave up reaches another.
// Destroyed while commands wait, each of them ends with nothing and touches none of its state.
class BoxProtocol : public QObject
{
    Q_OBJECT
public:
    // `clock` paces the commands and measures the silence; it must outlive the protocol.
    explicit BoxProtocol(BleCentral* central, BoxProtocolTiming timing = {},
                         Clock& clock = SystemClock::instance(), QObject* parent = nullptr);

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

private:
    // One command on one characteristic: its generation and when it last made progress.
    struct CommandRun
    {
        BleCharacteristic characteristic;
        QString key;
        quint64 generation = 0;
        std::chrono::milliseconds lastProgress{0};
    };
    struct ReadRun
    {
        enum class Outcome { Answered, Failed, Silent };
        Outcome outcome = Outcome::Failed;
        QString answerOrError;
    };

    CommandRun beginCommand(const BleCharacteristic& characteristic);
    void endCommand(const CommandRun& run);
    void noteProgress(CommandRun& run) const { run.lastProgress = m_clock.now(); }
    std::chrono::milliseconds silenceLeft(const CommandRun& run) const;

    QCoro::Task<> pause(std::chrono::milliseconds duration);
    QCoro::Task<> writeChunks(CommandRun& run, QStringList chunks);
    QCoro::Task<std::optional<QString>> readAnswer(CommandRun& run, quint8 commandId);
    QCoro::Task<ReadRun> readRun(CommandRun& run, quint8 commandId);
    // A write bounded by the silence limit; an error text on failure.
    QCoro::Task<QString> writeWithin(CommandRun& run, QByteArray bytes);
    // A read bounded by the silence limit; empty once it has passed, an error text on failure.
    QCoro::Task<std::optional<Result<QByteArray>>> readWithin(const CommandRun& run);
    // Awaits a radio operation of `run` until the silence limit; a result that comes back
    // later, or after the command ended, is dropped.
    template <class T>
    QCoro::Task<std::optional<T>> withinSilence(const CommandRun& run, QCoro::Task<T> operation);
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
};
