#pragma once

#include "upload/FileOpener.h"
#include "upload/FileTransfer.h"
#include "upload/SftpAccess.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

class HostKeyStore;

// Sends a meter data file to a data point's SFTP server. libssh blocks, so each transfer runs
// on a thread of its own; progress, the host key of a first connection and the outcome come
// back as queued calls on this object's thread, where the key is recorded. The file is read
// through `open`, Qt's file access unless a test hands in its own.
class SftpUploader : public FileTransfer
{
    Q_OBJECT
public:
    SftpUploader(SftpAccess access, HostKeyStore& hostKeys, QObject* parent = nullptr,
                 FileOpener open = openWithQtFileAccess);
    // Cancels a running transfer without waiting: a connection attempt may block for its whole
    // time-out, and the screen that goes must not freeze. The thread ends on its own and
    // removes what it sent.
    ~SftpUploader() override;

    void start(const QString& address, const QString& name) override;
    void cancel() override;
    bool running() const override { return m_running; }

    const SftpAccess& access() const { return m_access; }

private:
    SftpAccess m_access;
    HostKeyStore& m_hostKeys;
    FileOpener m_open;
    bool m_running = false;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};
