/*
 * Resolves the application's data directory, creating it if needed.
 */
#include "StandardAppDirectories.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

QString StandardAppDirectories::dataDirectory() const
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty string tells callers the directory is unusable. mkpath also succeeds when the
    // directory already exists.
    if (path.isEmpty() || !QDir().mkpath(path)) {
        qWarning().noquote() << "Application data directory cannot be created:" << path;
        return {};
    }
    return path;
}

#include "moc_StandardAppDirectories.cpp"
