#include "OwnerOnlyFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OwnerOnlyFiles {

#ifdef Q_OS_UNIX
namespace {
void restrictTo(const QString& path, mode_t ownerOnly)
{
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &status) != 0 || (status.st_mode & 0777) == ownerOnly) {
        return;
    }
    // A sticky folder (/tmp) is shared by design; handed one, leave it shared.
    if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) {
        return;
    }
    if (::chmod(native.constData(), ownerOnly) != 0) {
        qWarning().noquote() << "Cannot make" << path
                             << "private to the user:" << qt_error_string(errno);
    }
}

// Makes the folder and any missing parent as 0700; folders that exist stay as they are.
bool createMissing(const QString& absolute)
{
    if (QFileInfo::exists(absolute)) {
        return true;
    }
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !createMissing(parent)) {
        return false;
    }
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 || errno == EEXIST;
}
} // namespace

bool ensureDirectory(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Only the folder itself is ours: the folders above it (the user's home, /tmp) belong to
    // the user or the system, and narrowing them would lock others out.
    if (!createMissing(absolute)) {
        return false;
    }
    restrictTo(absolute, 0700);
    return QFileInfo(absolute).isDir();
}

bool ensureFile(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    restrictTo(path, 0600);
    return QFileInfo::exists(path);
}

void tighten(const QString& path)
{
    restrictTo(path, QFileInfo(path).isDir() ? 0700 : 0600);
}
#else
bool ensureDirectory(const QString& path)
{
    return QDir().mkpath(path);
}

bool ensureFile(const QString& path)
{
    QFile file(path);
    return file.exists() || file.open(QIODevice::WriteOnly);
}

void tighten(const QString&) {}
#endif

} // namespace OwnerOnlyFiles
