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

    // Starts sending the file at `address` (a local path or a document address such as
    // content://, read through the transfer's FileOpener) under `name` at the target; ignored
    // while a transfer runs.
    virtual void start(const QString& address, const QString& name) = 0;
    // Asks a running transfer to stop; it ends with Cancelled and leaves nothing at the target.
    virtual void cancel() = 0;
    virtual bool running() const = 0;

    // The German text for how the last transfer ended, "" where it ended quietly; set before
    // `finished` is emitted.
    QString outcomeText() const { return m_outcomeText; }

signals:
    void progressChanged(int percent);
    void finished(TransferOutcome outcome);

protected:
    void setOutcomeText(const QString& text) { m_outcomeText = text; }

private:
    QString m_outcomeText;
};
