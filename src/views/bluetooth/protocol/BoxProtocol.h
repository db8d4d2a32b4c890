#pragma once

#include "platform/BleCentral.h"
#include "views/bluetooth/protocol/BoxModuleState.h"
#include "views/bluetooth/protocol/BoxProtocolTiming.h"
#include "views/bluetooth/protocol/CharacteristicLocks.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// The box command protocol: writes a command to the box's characteristic, reads the answer
// back and keeps the last answers in the module state. One instance serves the whole run.
// Every failure ends as a log line and an answer of nothing; no command outlives its deadline.
class BoxProtocol : public QObject
{
    Q_OBJECT
public:
    BoxProtocol(BleCentral* central, BoxProtocolTiming timing = {}, QObject* parent = nullptr);

    BoxModuleState& state() { return m_state; }
    const BoxProtocolTiming& timing() const { return m_timing; }

    // Sends the command on every matching characteristic of `services` (the services just
    // discovered on the connected box) and answers the last answer; nothing when no
    // characteristic matched, the answer failed or the deadline passed.
    QCoro::Task<std::optional<QString>> bleWriteReadLogic(quint8 commandId, QString input,
                                                          QList<BleService> services);

    // The two halves of a command, each bounded by a deadline of its own when used alone.
    QCoro::Task<> bluetoothContinousWrite(BleCharacteristic characteristic, QStringList chunks);
    QCoro::Task<std::optional<QString>> bluetoothContinousRead(BleCharacteristic characteristic,
                                                               quint8 commandId);

private:
    struct ReadRun
    {
        enum class Outcome { Answered, Failed, DeadlinePassed };
        Outcome outcome = Outcome::Failed;
        QString answerOrError;
    };

    QCoro::Task<> writeChunks(BleCharacteristic characteristic, QStringList chunks,
                              QDeadlineTimer deadline);
    QCoro::Task<std::optional<QString>> readAnswer(BleCharacteristic characteristic,
                                                   quint8 commandId, QDeadlineTimer deadline);
    QCoro::Task<ReadRun> readRun(BleCharacteristic characteristic, quint8 commandId,
                                 QDeadlineTimer deadline);
    // A write bounded by the deadline; an error text on failure.
    QCoro::Task<QString> writeWithin(BleCharacteristic characteristic, QByteArray bytes,
                                     QDeadlineTimer deadline);
    // A read bounded by the deadline; empty once it has passed, an error text on failure.
    QCoro::Task<std::optional<BleResult<QByteArray>>> readWithin(BleCharacteristic characteristic,
                                                                 QDeadlineTimer deadline);
    QDeadlineTimer newDeadline() const;

    QPointer<BleCentral> m_central;
    BoxProtocolTiming m_timing;
    BoxModuleState m_state;
    CharacteristicLocks m_locks;
};
