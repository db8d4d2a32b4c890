#pragma once

#include "views/box/bloc/BoxScreenServices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The outcome of a box command sent from a screen. `completed` is false when nothing was sent
// (not connected, services not found) or when the screen or the application went meanwhile;
// then the caller does nothing more.
struct BoxScreenCommandResult
{
    bool completed = false;
    std::optional<QString> answer;
};

// Whether a command marks the box's request running, which holds the dashboard's poll back: the
// list and chart commands do; a meter's mark or hint, sent in between, does not.
enum class BoxRequestMark { Running, Unmarked };

// Sends one command from a screen: finds the device's services, marks the request running (when
// `mark` says so) and writes and reads through the protocol's link rules. Everything it uses
// after a wait is checked first: `screen` may close and the application may end while it waits;
// a screen gone before the write sends nothing. When nobody is left to finish the command,
// "request running" is reset, or every later dashboard would stop polling. The prefixes start
// the log lines of a failed discovery and of the answer.
QCoro::Task<BoxScreenCommandResult>
runBoxScreenCommand(BoxScreenServices services, QString deviceId, quint8 commandId, QString input,
                    QPointer<QObject> screen, QString failurePrefix, QString answerPrefix,
                    BoxRequestMark mark = BoxRequestMark::Running);
