#pragma once

#include "upload/TransferOutcome.h"

#include <QObject>
#include <QString>

// One file sent to one target, reported on the thread that started it: progress in percent,
// 100 only once the file is complete at its target, then how it ended.
class FileTransfer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts sending the local file; ignored while a transfer runs.
    virtual void start(const QString& localPath) = 0;
    // Asks a running transfer to stop; it ends with Cancelled and leaves nothing at the target.
    virtual void cancel() = 0;
    virtual bool running() const = 0;

signals:
    void progressChanged(int percent);
    void finished(TransferOutcome outcome);
};
