#pragma once

#include "upload/FileTransfer.h"
#include "upload/SftpAccess.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

class HostKeyStore;

// Sends a meter data file to a data point's SFTP server. libssh blocks, so each transfer runs
// on a thread of its own; progress, the host key of a first connection and the outcome come
// back as queued calls on this object's thread, where the key is recorded.
class SftpUploader : public FileTransfer
{
    Q_OBJECT
public:
    SftpUploader(SftpAccess access, HostKeyStore& hostKeys, QObject* parent = nullptr);
    // Cancels a running transfer and waits for its thread.
    ~SftpUploader() override;

    void start(const QString& localPath) override;
    void cancel() override;
    bool running() const override { return m_thread != nullptr; }

    const SftpAccess& access() const { return m_access; }

private:
    void onThreadDone(TransferOutcome outcome);

    SftpAccess m_access;
    HostKeyStore& m_hostKeys;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};
