/*
 * Performs one whole upload, blocking, on the calling thread. run opens the local file. connect
 * checks the server's host key against the recorded one, and logIn sends the password and reports
 * a first key as trusted. An SFTP channel is opened, and send streams the file to a temporary name
 * before moving it into place. Each step returns Uploaded to mean "go on", so the first other
 * outcome ends the run, and Connection releases everything when run returns.
 */
#include "SftpWorker.h"

#include "upload/SftpReplacement.h"
#include "upload/SshHostKeys.h"

#include <QDebug>
#include <QIODevice>

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {
constexpr long connectTimeoutSeconds = 15;

struct SshFree
{
    // Disconnects only a session that got connected; after a failed connect, ssh_free alone
    // releases it.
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
} // namespace

// Members are destroyed in reverse order, so the SFTP session is freed before the SSH session it
// runs on.
struct SftpWorker::Connection
{
    std::unique_ptr<ssh_session_struct, SshFree> ssh;
    std::unique_ptr<sftp_session_struct, SftpFree> sftp;
    std::unique_ptr<QIODevice> local;
    qint64 size = 0;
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
    // The opener may return null or a device that did not open. Both count as unreadable before
    // any network work starts.
    connection.local = m_job.open(m_job.address);
    if (!connection.local || !connection.local->isOpen()) {
        fail(QStringLiteral("local file not readable"),
             connection.local ? connection.local->errorString() : QString());
        return TransferOutcome::LocalFileUnreadable;
    }
    // The size is taken once up front. writeAll sends exactly that many bytes and treats an
    // earlier end of the file as a failure.
    connection.size = connection.local->size();
    for (const auto step : {&SftpWorker::connect, &SftpWorker::logIn}) {
        if (const TransferOutcome outcome = (this->*step)(connection);
            outcome != TransferOutcome::Uploaded) {
            return outcome;
        }
    }
    // The SFTP subsystem is started only after login, on the authenticated session.
    connection.sftp.reset(sftp_new(connection.ssh.get()));
    if (!connection.sftp || sftp_init(connection.sftp.get()) != SSH_OK) {
        fail(QStringLiteral("no file-transfer channel"),
             QString::fromUtf8(ssh_get_error(connection.ssh.get())));
        return TransferOutcome::TransferFailed;
    }
    return send(connection);
}

TransferOutcome SftpWorker::connect(Connection& connection)
{
    connection.ssh.reset(ssh_new());
    ssh_session ssh = connection.ssh.get();
    if (!ssh) {
        fail(QStringLiteral("no SSH session"), QString());
        return TransferOutcome::ConnectFailed;
    }
    const QByteArray host = m_job.access.host.toUtf8();
    const QByteArray user = m_job.access.user.toUtf8();
    // ssh_options_set reads the port through an unsigned int pointer and the timeout through a
    // long pointer, hence locals of exactly those types.
    const unsigned int port = m_job.access.port;
    const long timeout = connectTimeoutSeconds;
    // Each write waits for the server's status; without it the small packets wait for delayed
    // acknowledgements and the transfer crawls.
    const int noDelay = 1;
    // Turns off reading of ssh config files, so host, port and user come only from the data point.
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
    // Without a recorded key, libssh's default algorithm order decides which key the server shows.
    if (m_job.knownHostKey) {
        const QByteArray preferred = SshHostKeys::algorithmsPreferring(m_job.knownHostKey->type);
        if (!preferred.isEmpty()) {
            ssh_options_set(ssh, SSH_OPTIONS_HOSTKEYS, preferred.constData());
        }
    }
    if (ssh_connect(ssh) != SSH_OK) {
        fail(QStringLiteral("no connection"), QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::ConnectFailed;
    }
    // m_offered is kept even when the key is then refused, so the caller can show both
    // fingerprints in the outcome text.
    m_offered = SshHostKeys::offered(ssh);
    if (!m_offered) {
        fail(QStringLiteral("no host key"), QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::ConnectFailed;
    }
    if (m_job.knownHostKey && !m_job.knownHostKey->matches(*m_offered)) {
        // Refused before the password is sent: it must not reach a server posing as this one.
        fail(QStringLiteral("refused, host key changed"),
             QStringLiteral("recorded %1 %2, offered %3 %4")
                 .arg(m_job.knownHostKey->type, m_job.knownHostKey->fingerprint, m_offered->type,
                      m_offered->fingerprint));
        return TransferOutcome::HostKeyChanged;
    }
    return TransferOutcome::Uploaded;
}

TransferOutcome SftpWorker::logIn(Connection& connection)
{
    ssh_session ssh = connection.ssh.get();
    const QByteArray password = m_job.access.password.toUtf8();
    // A null username makes libssh use the user set through SSH_OPTIONS_USER in connect.
    if (ssh_userauth_password(ssh, nullptr, password.constData()) != SSH_AUTH_SUCCESS) {
        fail(QStringLiteral("login refused for user ") + m_job.access.user,
             QString::fromUtf8(ssh_get_error(ssh)));
        return TransferOutcome::AuthenticationFailed;
    }
    // Trusted on first use only once the server has accepted our login: a server that
    // refuses it has shown nothing worth remembering.
    if (!m_job.knownHostKey && m_callbacks.hostKeyTrusted) {
        m_callbacks.hostKeyTrusted(*m_offered);
    }
    return TransferOutcome::Uploaded;
}

TransferOutcome SftpWorker::send(Connection& connection)
{
    SftpReplacement replacement(connection.sftp.get(), m_job.access.targetDirectory, m_job.name);
    const QByteArray& temporary = replacement.temporaryPath();
    const TransferOutcome written = writeAll(connection, temporary);
    if (written != TransferOutcome::Uploaded) {
        // Whatever arrived so far goes: a cancelled or broken upload leaves nothing behind
        // (where the connection is gone, the next upload into the folder removes it).
        sftp_unlink(connection.sftp.get(), temporary.constData());
        return written;
    }
    QString error;
    if (!replacement.moveIntoPlace(&error)) {
        fail(QStringLiteral("cannot rename to ") + QString::fromUtf8(replacement.targetPath()),
             error);
        // After a failed move the temporary file is removed, so no part file stays beside the
        // target.
        sftp_unlink(connection.sftp.get(), temporary.constData());
        return TransferOutcome::TransferFailed;
    }
    // Tidying runs only after a successful placement, because it takes its clock from the placed
    // file. Its count is not used here.
    replacement.tidyLeftovers();
    if (m_callbacks.progress) {
        m_callbacks.progress(100);
    }
    qInfo().noquote() << "SFTP upload to" << m_job.access.endpoint()
                      << "complete:" << QString::fromUtf8(replacement.targetPath())
                      << connection.size << "bytes";
    return TransferOutcome::Uploaded;
}

TransferOutcome SftpWorker::writeAll(Connection& connection, const QByteArray& temporary)
{
    sftp_session sftp = connection.sftp.get();
    const std::unique_ptr<sftp_file_struct, SftpClose> remote(
        sftp_open(sftp, temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (!remote) {
        fail(QStringLiteral("cannot create ") + QString::fromUtf8(temporary),
             QString::fromUtf8(ssh_get_error(connection.ssh.get())));
        return TransferOutcome::TransferFailed;
    }
    const qint64 size = connection.size;
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    qint64 sent = 0;
    int reported = -1;
    while (sent < size) {
        // Cancellation is checked once per chunk, before reading it, so a chunk already being
        // written still completes.
        if (m_cancelled->load()) {
            qInfo().noquote() << "SFTP upload to" << m_job.access.endpoint() << "cancelled after"
                              << sent << "bytes";
            return TransferOutcome::Cancelled;
        }
        const qint64 read = connection.local->read(buffer.data(), chunkBytes);
        if (read <= 0) {
            fail(QStringLiteral("local file ended early"), connection.local->errorString());
            return TransferOutcome::TransferFailed;
        }
        // sftp_write may accept fewer bytes than given, so the inner loop writes the rest of the
        // chunk.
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
