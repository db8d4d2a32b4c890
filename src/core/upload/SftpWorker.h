#pragma once

#include "upload/FileOpener.h"
#include "upload/HostKey.h"
#include "upload/SftpAccess.h"
#include "upload/TransferOutcome.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The blocking libssh work of one SFTP upload; runs on a worker thread. The file is streamed in
// fixed chunks (memory stays bounded whatever its size) to a temporary name in the target
// folder and renamed over the target when complete (SftpReplacement), so the server never
// shows half a file under its name and never neither file.
class SftpWorker
{
public:
    static constexpr qint64 chunkBytes = 64 * 1024;

    struct Job
    {
        SftpAccess access;
        // Where the file is read from (a path or a content:// address) and its name.
        QString address;
        QString name;
        // The key recorded for this server; none before the first successful login.
        std::optional<HostKey> knownHostKey;
        FileOpener open = openWithQtFileAccess;
    };
    struct Callbacks
    {
        std::function<void(int percent)> progress;
        // The server's key after the first successful login to it, for the caller to record.
        std::function<void(const HostKey& key)> hostKeyTrusted;
    };

    SftpWorker(Job job, std::shared_ptr<const std::atomic_bool> cancelled, Callbacks callbacks);

    TransferOutcome run();
    // The key the server showed; set once connected.
    const std::optional<HostKey>& offeredKey() const { return m_offered; }

private:
    struct Connection;

    TransferOutcome connect(Connection& connection);
    TransferOutcome logIn(Connection& connection);
    TransferOutcome send(Connection& connection);
    TransferOutcome writeAll(Connection& connection, const QByteArray& temporary);
    void fail(const QString& what, const QString& detail) const;

    Job m_job;
    std::shared_ptr<const std::atomic_bool> m_cancelled;
    Callbacks m_callbacks;
    std::optional<HostKey> m_offered;
};
