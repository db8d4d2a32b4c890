#include "SharedFilesLoader.h"

#include "platform/share/ShareReceiver.h"
#include "views/upload/bloc/FileCubit.h"

#include <QDebug>
#include <QFileInfo>

SharedFilesLoader::SharedFilesLoader(ShareReceiver& receiver, FileCubit& files, QObject* parent)
    : QObject(parent), m_files(files)
{
    connect(&receiver, &ShareReceiver::filesShared, this, &SharedFilesLoader::onFilesShared);
}

QStringList SharedFilesLoader::filesNamedIn(const QStringList& arguments)
{
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QFileInfo info(arguments[i]);
        if (!arguments[i].startsWith(QLatin1Char('-')) && info.isFile()) {
            files.append(info.absoluteFilePath());
        }
    }
    return files;
}

void SharedFilesLoader::onFilesShared(const QStringList& paths)
{
    qInfo().noquote() << "Shared:" + paths.join(QLatin1Char(','));
    if (paths.isEmpty()) {
        return;
    }
    const QString& first = paths.constFirst();
    m_files.sendFileData(QFileInfo(first).fileName(), first, true);
}
