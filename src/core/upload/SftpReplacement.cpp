/*
 * Replaces one target file with an uploaded temporary file. The constructor fixes a random
 * 16-digit hex token and derives the temporary path from it. moveIntoPlace tries posix-rename,
 * then a plain rename, then moving the old file aside under the same token. tidyLeftovers later
 * sweeps the folder for stale hidden files that match the same naming pattern. Every path comes
 * from pathOf, as UTF-8 bytes for libssh.
 */
#include "SftpReplacement.h"

#include "upload/SftpPosixRename.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <memory>

namespace {
const QString partSuffix = QStringLiteral("zelvora-part");
const QString asideSuffix = QStringLiteral("zelvora-old");

// ".<name>.<token>.<suffix>": captures the name and the suffix.
const QRegularExpression& leftoverPattern()
{
    // A static local, so the expression is compiled once. The token part accepts only lowercase
    // hex, which is what the constructor's base-16 arg produces.
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.[0-9a-f]{16}\\.(zelvora-part|zelvora-old)$"));
    return pattern;
}

using Attributes = std::unique_ptr<sftp_attributes_struct, decltype(&sftp_attributes_free)>;

Attributes stat(sftp_session sftp, const QByteArray& path)
{
    return Attributes(sftp_stat(sftp, path.constData()), &sftp_attributes_free);
}
} // namespace

SftpReplacement::SftpReplacement(sftp_session_struct* sftp, const QString& directory,
                                 const QString& name)
    : m_sftp(sftp), m_directory(directory), m_name(name),
      m_token(QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                       QLatin1Char('0'))),
      m_temporary(pathOf(QStringLiteral(".%1.%2.%3").arg(name, m_token, partSuffix))),
      m_target(pathOf(name))
{}

bool SftpReplacement::isOurTemporaryName(const QString& name)
{
    return leftoverPattern().match(name).hasMatch();
}

QByteArray SftpReplacement::pathOf(const QString& name) const
{
    QString path = m_directory;
    // An empty directory leaves the bare name. A directory already ending in '/' gets no second
    // slash, so "up/" and "up" give the same path.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return (path + name).toUtf8();
}

QString SftpReplacement::lastError() const
{
    return QString::fromUtf8(ssh_get_error(m_sftp->session));
}

bool SftpReplacement::moveIntoPlace(QString* error)
{
    if (SftpPosixRename::supported(m_sftp)) {
        if (SftpPosixRename::rename(m_sftp, m_temporary, m_target, error)) {
            return true;
        }
        // Advertised but refused (servers may deny the request): the careful way still works.
        qInfo().noquote() << "SFTP posix-rename refused, replacing step by step:" << *error;
    }
    // SFTP version 3 renames only onto a free name.
    if (sftp_rename(m_sftp, m_temporary.constData(), m_target.constData()) == SSH_OK) {
        return true;
    }
    // The plain rename failed. When no target exists, the cause lies elsewhere, so it is reported
    // instead of moving anything aside.
    if (!stat(m_sftp, m_target)) {
        *error = lastError();
        return false;
    }
    return moveAsideAndReplace(error);
}

bool SftpReplacement::moveAsideAndReplace(QString* error)
{
    const QByteArray aside = pathOf(QStringLiteral(".%1.%2.%3").arg(m_name, m_token, asideSuffix));
    // The aside name carries this upload's token and fits the leftover pattern, so tidyLeftovers
    // can find it if it stays.
    if (sftp_rename(m_sftp, m_target.constData(), aside.constData()) != SSH_OK) {
        *error = QStringLiteral("old file not moved aside: ") + lastError();
        return false;
    }
    if (sftp_rename(m_sftp, m_temporary.constData(), m_target.constData()) != SSH_OK) {
        *error = QStringLiteral("new file not moved into place: ") + lastError();
        // Tries to bring the old file back under its name. The temporary file stays for the caller
        // to remove.
        if (sftp_rename(m_sftp, aside.constData(), m_target.constData()) != SSH_OK) {
            // The next upload into this folder puts it back (tidyLeftovers).
            qWarning().noquote() << "SFTP old file left aside as" << QString::fromUtf8(aside)
                                 << lastError();
        }
        return false;
    }
    if (sftp_unlink(m_sftp, aside.constData()) != SSH_OK) {
        qWarning().noquote() << "SFTP old file not removed:" << QString::fromUtf8(aside)
                             << lastError();
    }
    return true;
}

int SftpReplacement::tidyLeftovers()
{
    const Attributes placed = stat(m_sftp, m_target);
    const std::unique_ptr<sftp_dir_struct, decltype(&sftp_closedir)> dir(
        sftp_opendir(m_sftp, pathOf(QString()).constData()), &sftp_closedir);
    if (!placed || !dir) {
        return 0;
    }
    // The placed file's mtime serves as the server's current time, so this device's clock never
    // enters the comparison.
    const quint64 now = placed->mtime;
    const quint64 staleSeconds = std::chrono::seconds(staleAfter).count();
    int tidied = 0;
    while (const Attributes entry{sftp_readdir(m_sftp, dir.get()), &sftp_attributes_free}) {
        const QString name = QString::fromUtf8(entry->name);
        const QRegularExpressionMatch match = leftoverPattern().match(name);
        if (!match.hasMatch() || entry->type != SSH_FILEXFER_TYPE_REGULAR ||
            entry->mtime + staleSeconds > now) {
            continue;
        }
        const QByteArray path = pathOf(name);
        const QByteArray original = pathOf(match.captured(1));
        // An aside file is renamed back only while its original name is free. A part file, an
        // aside file whose name is taken, or one whose rename back fails is unlinked. E.g.
        // ".data.csv.<token>.<aside suffix>" becomes "data.csv" again if no data.csv exists.
        const bool putBack = match.captured(2) == asideSuffix && !stat(m_sftp, original) &&
                             sftp_rename(m_sftp, path.constData(), original.constData()) == SSH_OK;
        if (putBack || sftp_unlink(m_sftp, path.constData()) == SSH_OK) {
            qInfo().noquote() << "SFTP leftover of an interrupted upload"
                              << (putBack ? "restored:" : "removed:") << name;
            ++tidied;
        }
    }
    return tidied;
}
