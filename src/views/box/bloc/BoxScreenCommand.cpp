/*
 * Sends one box command for a screen and reports whether it completed, together with the answer
 * read back. The protocol and the request-running cubit are held as QPointers because either may
 * be gone after a wait. The screen pointer is checked after each wait before anything else is
 * used.
 */
#include "BoxScreenCommand.h"

#include "box/BoxProtocol.h"
#include "common/LogRedaction.h"
#include "system/BleCentral.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"

#include <QDebug>

QCoro::Task<BoxScreenCommandResult> runBoxScreenCommand(BoxScreenServices services,
                                                        QString deviceId, quint8 commandId,
                                                        QString input, QPointer<QObject> screen,
                                                        QString failurePrefix, QString answerPrefix,
                                                        BoxRequestMark mark)
{
    const bool marks = mark == BoxRequestMark::Running;
    const QPointer<BoxProtocol> protocol(services.protocol);
    const QPointer<BLERequestRunningCubit> running(services.requestRunning);
    // With no connection or no central, nothing is sent and the mark is never set.
    if (!services.connected->isConnected() || !services.central) {
        co_return {};
    }
    const auto discovered = co_await services.central->discoverServices(deviceId);
    if (!screen || !protocol) {
        co_return {};
    }
    if (!discovered.ok()) {
        qWarning().noquote() << failurePrefix + discovered.error;
        co_return {};
    }
    if (marks) {
        co_await services.requestRunning->updateRequestRunning(true);
    }
    std::optional<QString> answer;
    if (screen && protocol) {
        answer = co_await protocol->bleWriteReadLogic(commandId, input, *discovered.value);
        // Hints in the answer may carry names.
        qInfo().noquote() << redactSecrets(answerPrefix + answer.value_or(QString()));
    }
    // The mark is cleared here only for a marked command whose screen or protocol went; a
    // completed command leaves clearing it to the caller.
    if (!screen || !protocol) {
        if (marks && running) {
            running->updateRequestRunning(false);
        }
        co_return {};
    }
    co_return {true, answer};
}
