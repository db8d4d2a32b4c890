// The SFTP upload of a 100 MB meter data file to a private sshd on 127.0.0.1, next to scp of
// the same file to the same server as its floor (OpenSSH's own client, no per-write round
// trips), and how much the process grew while uploading. Figures only, no thresholds.
#include "BenchTiming.h"
#include "UploadBench.h"
#include "fixtures/SshServer.h"
#include "preferences/SettingsPreferences.h"
#include "upload/HostKeyStore.h"
#include "upload/SftpUploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// 100 MiB, written in 100 blocks of 1 MiB.
constexpr qint64 fileBytes = 100 * 1024 * 1024;
constexpr int runs = 3;

// Runs a nested event loop until the uploader reports finished, so one call covers one whole
// transfer for fastestMs. Both connections are removed before returning, because the same uploader
// is reused across runs. Otherwise a later signal would reach lambdas that capture this call's
// loop and outcome after they are gone. If finished is never emitted, loop.exec does not return.
TransferOutcome uploadOnce(SftpUploader& uploader, const QString& path, int* progressCalls)
{
    QEventLoop loop;
    // Stays TransferFailed unless finished delivers another outcome.
    TransferOutcome outcome = TransferOutcome::TransferFailed;
    const auto progress = QObject::connect(&uploader, &FileTransfer::progressChanged,
                                           [progressCalls](int) { ++*progressCalls; });
    const auto finished =
        QObject::connect(&uploader, &FileTransfer::finished, [&](TransferOutcome result) {
            outcome = result;
            loop.quit();
        });
    // The remote name is taken from the local file's name, so every run targets the same remote
    // name.
    uploader.start(path, QFileInfo(path).fileName());
    loop.exec();
    QObject::disconnect(progress);
    QObject::disconnect(finished);
    return outcome;
}

// cipher: "" for OpenSSH's default choice.
bool scpOnce(const SshServer& server, const QString& path, const QString& cipher)
{
    // Key-only, non-interactive login with host key checking off and /dev/null as the known-hosts
    // file. scp therefore never prompts, and the private sshd's key needs no trust setup.
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-i"),
                          server.clientKeyPath(),
                          QStringLiteral("-o"),
                          QStringLiteral("BatchMode=yes"),
                          QStringLiteral("-o"),
                          QStringLiteral("StrictHostKeyChecking=no"),
                          QStringLiteral("-o"),
                          QStringLiteral("UserKnownHostsFile=/dev/null"),
                          QStringLiteral("-o"),
                          QStringLiteral("LogLevel=ERROR"),
                          QStringLiteral("-P"),
                          QString::number(server.port())};
    if (!cipher.isEmpty()) {
        arguments << QStringLiteral("-c") << cipher;
    }
    // scp writes scp.dat in the server's upload directory, a name apart from the one the SFTP runs
    // use.
    arguments << path
              << server.user() + QStringLiteral("@127.0.0.1:") + server.uploadDirectory() +
                     QStringLiteral("/scp.dat");
    // QProcess::execute blocks until scp exits and returns its exit code, with negative values
    // when scp cannot start or crashes. Anything but 0 counts as failure.
    return QProcess::execute(QStringLiteral("scp"), arguments) == 0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A non-empty reason ends the benchmark with status 0, so a machine without what SshServer
    // needs reports a skip instead of a failure.
    if (const QString reason = SshServer::skipReason(); !reason.isEmpty()) {
        std::fprintf(stderr, "bench_sftp_upload skipped: %s\n", qPrintable(reason));
        return 0;
    }
    SshServer server;
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("Zaehler.csv"));
    if (!server.isRunning() || !writeRandomFile(path, fileBytes)) {
        std::fprintf(stderr, "bench_sftp_upload: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The preferences file lies inside the temporary directory and goes when QTemporaryDir removes
    // it.
    SettingsPreferences prefs(local.filePath(QStringLiteral("prefs.ini")));
    HostKeyStore keys(prefs);
    SftpUploader uploader({QStringLiteral("127.0.0.1"), server.port(), server.user(),
                           server.password(), server.uploadDirectory()},
                          keys);

    bool ok = true;
    int progressCalls = 0;
    // As in the HTTP benchmark: the peak only rises, and scp runs in its own process after this is
    // read, so it adds nothing.
    const long rssBefore = peakResidentKb();
    const double sftpMs = fastestMs(runs, [&] {
        ok = uploadOnce(uploader, path, &progressCalls) == TransferOutcome::Uploaded && ok;
    });
    const long rssGrowthKb = peakResidentKb() - rssBefore;
    // The floor is the faster of OpenSSH's default cipher and AES-GCM, which uses the
    // processor's AES instructions.
    const double scpMs = std::min(
        fastestMs(runs, [&] { ok = scpOnce(server, path, {}) && ok; }), fastestMs(runs, [&] {
            ok = scpOnce(server, path, QStringLiteral("aes128-gcm@openssh.com")) && ok;
        }));
    // Any failed run among the SFTP and both scp series fails the whole benchmark, so no figure is
    // printed from a partial run.
    if (!ok) {
        std::fprintf(stderr, "bench_sftp_upload: an upload failed\n");
        return 1;
    }

    printUploadFigure({"SFTP upload of 100 MB", "scp", "peak memory",
                       "scp of the same file to the same sshd", fileBytes, sftpMs, scpMs,
                       rssGrowthKb, progressCalls / runs});
    return 0;
}
