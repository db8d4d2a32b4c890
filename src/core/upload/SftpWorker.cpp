#include "SftpWorker.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {
constexpr long connectTimeoutSeconds = 15;

struct SshFree
{
    void operator()(ssh_session session) const
    {
        if (ssh_is_connected(session)) {
            ssh_disconnect(session);
        }
        ssh_free(session);
    }
};
struct SftpFree
{
    void operator()(sftp_session sftp) const { sftp_free(sftp); }
};
struct SftpClose
{
    void operator()(sftp_file file) const { sftp_close(file); }
};
struct KeyFree
{
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

QString fingerprintOf(ssh_session session)
{
    ssh_key raw = nullptr;
    if (ssh_get_server_publickey(session, &raw) != SSH_OK) {
        return {};
    }
    const std::unique_ptr<ssh_key_struct, KeyFree> key(raw);
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key.get(), SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0) {
        return {};
    }
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    const QString fingerprint = QString::fromLatin1(text ? text : "");
    ssh_string_free_char(text);
    return fingerprint;
}

QByteArray remotePath(const QString& directory, const QString& name)
{
    QString path = directory;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return (path + name).toUtf8();
}
} // namespace

struct SftpWorker::Connection
{
    std::unique_ptr<ssh_session_struct, SshFree> ssh;
    std::unique_ptr<sftp_session_struct, SftpFree> sftp;
    QFile local;
};

SftpWorker::SftpWorker(Job job, std::shared_ptr<const std::atomic_bool> cancelled,
                       Callbacks callbacks)
    : m_job(std::move(job)), m_cancelled(std::move(cancelled)), m_callbacks(std::move(callbacks))
{}

void SftpWorker::fail(const QString& what, const QString& detail) const
{
    // libssh's error texts name the server and the step, never the password.
    qWarning().noquote() << "SFTP upload to" << m_job.access.endpoint() << what + ":" << detail;
}

TransferOutcome SftpWorker::run()
{
    Connection connection;
    connection.local.setFileName(m_job.localPath);
    if (!connection.local.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("local file not readable"), connection.local.errorString());
        return TransferOutcome::LocalFileUnreadable;
    }
    const TransferOutcome connected = connectAndCheckKey(connection);
    if (connected != TransferOutcome::Uploaded) {
        return connected;
    }
    ssh_session ssh = connection.ssh.get();
    const QByteArray password = m_job.access.password.toUtf8();
    if (ssh_userauth_password(ssh, nullptr, password.constData()) != SSH_AUTH_SUCCESS) {
        fail(QStringLiteral("login refused for user ") + m_job.access.user,
             QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::AuthenticationFailed;
    }
    connection.sftp.reset(sftp_new(ssh));
    if (!connection.sftp || sftp_init(connection.sftp.get()) != SSH_OK) {
        fail(QStringLiteral("no file-transfer channel"), QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::TransferFailed;
    }
    return send(connection, connection.local.size());
}

TransferOutcome SftpWorker::connectAndCheckKey(Connection& connection)
{
    connection.ssh.reset(ssh_new());
    ssh_session ssh = connection.ssh.get();
    if (!ssh) {
        fail(QStringLiteral("no SSH session"), QString());
        return TransferOutcome::ConnectFailed;
    }
    const QByteArray host = m_job.access.host.toUtf8();
    const QByteArray user = m_job.access.user.toUtf8();
    const unsigned int port = m_job.access.port;
    const long timeout = connectTimeoutSeconds;
    // Each write waits for the server's status; without it the small packets wait for delayed
    // acknowledgements and the transfer crawls.
    const int noDelay = 1;
    const bool processConfig = false;
    ssh_options_set(ssh, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(ssh, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(ssh, SSH_OPTIONS_NODELAY, &noDelay);
    ssh_options_set(ssh, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    // Keys are checked against our own record below, never against ~/.ssh.
    ssh_options_set(ssh, SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    ssh_options_set(ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    if (ssh_connect(ssh) != SSH_OK) {
        fail(QStringLiteral("no connection"), QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::ConnectFailed;
    }
    const QString fingerprint = fingerprintOf(ssh);
    if (fingerprint.isEmpty()) {
        fail(QStringLiteral("no host key"), QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::ConnectFailed;
    }
    if (!m_job.knownHostKey) {
        if (m_callbacks.hostKeySeen) {
            m_callbacks.hostKeySeen(fingerprint);
        }
    } else if (*m_job.knownHostKey != fingerprint) {
        // Refused before the password is sent: it must not reach a server posing as this one.
        fail(QStringLiteral("refused, host key changed"),
             QStringLiteral("recorded %1, offered %2").arg(*m_job.knownHostKey, fingerprint));
        return TransferOutcome::HostKeyChanged;
    }
    return TransferOutcome::Uploaded;
}

TransferOutcome SftpWorker::send(Connection& connection, qint64 size)
{
    const QString name = QFileInfo(m_job.localPath).fileName();
    const QByteArray target = remotePath(m_job.access.targetDirectory, name);
    const QByteArray temporary =
        remotePath(m_job.access.targetDirectory,
                   QStringLiteral(".%1.%2.part")
                       .arg(name, QString::number(QRandomGenerator::global()->generate64(), 16)));
    const TransferOutcome written = writeAll(connection, temporary, size);
    if (written != TransferOutcome::Uploaded) {
        // Whatever arrived so far goes: a cancelled or broken upload leaves nothing behind.
        sftp_unlink(connection.sftp.get(), temporary.constData());
        return written;
    }
    if (!moveIntoPlace(connection, temporary, target)) {
        sftp_unlink(connection.sftp.get(), temporary.constData());
        return TransferOutcome::TransferFailed;
    }
    if (m_callbacks.progress) {
        m_callbacks.progress(100);
    }
    qInfo().noquote() << "SFTP upload to" << m_job.access.endpoint()
                      << "complete:" << QString::fromUtf8(target) << size << "bytes";
    return TransferOutcome::Uploaded;
}

TransferOutcome SftpWorker::writeAll(Connection& connection, const QByteArray& temporary,
                                     qint64 size)
{
    sftp_session sftp = connection.sftp.get();
    const std::unique_ptr<sftp_file_struct, SftpClose> remote(
        sftp_open(sftp, temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (!remote) {
        fail(QStringLiteral("cannot create ") + QString::fromUtf8(temporary),
             QString::fromUtf8(ssh_get_error(connection.ssh.get())));
        return TransferOutcome::TransferFailed;
    }
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    qint64 sent = 0;
    int reported = -1;
    while (sent < size) {
        if (m_cancelled->load()) {
            qInfo().noquote() << "SFTP upload to" << m_job.access.endpoint() << "cancelled after"
                              << sent << "bytes";
            return TransferOutcome::Cancelled;
        }
        const qint64 read = connection.local.read(buffer.data(), chunkBytes);
        if (read <= 0) {
            fail(QStringLiteral("local file ended early"), connection.local.errorString());
            return TransferOutcome::TransferFailed;
        }
        for (qint64 offset = 0; offset < read;) {
            const ssize_t written =
                sftp_write(remote.get(), buffer.constData() + offset, size_t(read - offset));
            if (written <= 0) {
                fail(QStringLiteral("write failed"),
                     QString::fromUtf8(ssh_get_error(connection.ssh.get())));
                return TransferOutcome::TransferFailed;
            }
            offset += written;
        }
        sent += read;
        // 100 is kept for the file in place under its name.
        const int percent = int(std::min<qint64>(99, sent * 100 / size));
        if (percent != reported && m_callbacks.progress) {
            reported = percent;
            m_callbacks.progress(percent);
        }
    }
    return TransferOutcome::Uploaded;
}

bool SftpWorker::moveIntoPlace(Connection& connection, const QByteArray& temporary,
                               const QByteArray& target)
{
    sftp_session sftp = connection.sftp.get();
    if (sftp_rename(sftp, temporary.constData(), target.constData()) == SSH_OK) {
        return true;
    }
    // SFTP version 3 does not rename over an existing file: the new upload replaces the old.
    const std::unique_ptr<sftp_attributes_struct, decltype(&sftp_attributes_free)> existing(
        sftp_stat(sftp, target.constData()), &sftp_attributes_free);
    if (existing && sftp_unlink(sftp, target.constData()) == SSH_OK &&
        sftp_rename(sftp, temporary.constData(), target.constData()) == SSH_OK) {
        return true;
    }
    fail(QStringLiteral("cannot rename to ") + QString::fromUtf8(target),
         QString::fromUtf8(ssh_get_error(connection.ssh.get())));
    return false;
}
