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
    if (::chmod(native.constData(), ownerOnly) != 0) {
        qWarning().noquote() << "Cannot make" << path
                             << "private to the user:" << qt_error_string(errno);
    }
}
} // namespace

bool ensureDirectory(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(absolute)) {
        const QString parent = QFileInfo(absolute).path();
        if (parent != absolute && !ensureDirectory(parent)) {
            return false;
        }
        if (::mkdir(QFile::encodeName(absolute).constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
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
