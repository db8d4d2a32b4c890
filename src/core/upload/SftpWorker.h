#pragma once

#include "upload/SftpAccess.h"
#include "upload/TransferOutcome.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The blocking libssh work of one SFTP upload; runs on a worker thread. The file is streamed in
// fixed chunks (memory stays bounded whatever its size) to a temporary name in the target
// folder and renamed when complete, so the server never shows half a file under its name.
class SftpWorker
{
public:
    static constexpr qint64 chunkBytes = 64 * 1024;

    struct Job
    {
        SftpAccess access;
        QString localPath;
        // The key recorded for this server; none on the first connection.
        std::optional<QString> knownHostKey;
    };
    struct Callbacks
    {
        std::function<void(int percent)> progress;
        // The server's key on a first connection, for the caller to record.
        std::function<void(const QString& fingerprint)> hostKeySeen;
    };

    SftpWorker(Job job, std::shared_ptr<const std::atomic_bool> cancelled, Callbacks callbacks);

    TransferOutcome run();

private:
    struct Connection;

    TransferOutcome connectAndCheckKey(Connection& connection);
    TransferOutcome send(Connection& connection, qint64 size);
    TransferOutcome writeAll(Connection& connection, const QByteArray& temporary, qint64 size);
    bool moveIntoPlace(Connection& connection, const QByteArray& temporary,
                       const QByteArray& target);
    void fail(const QString& what, const QString& detail) const;

    Job m_job;
    std::shared_ptr<const std::atomic_bool> m_cancelled;
    Callbacks m_callbacks;
};
