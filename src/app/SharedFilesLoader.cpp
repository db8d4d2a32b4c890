#include "SharedFilesLoader.h"

#include "platform/share/ShareReceiver.h"
#include "views/dashboard/bloc/FileCubit.h"

#include <QDebug>
#include <QFileInfo>

SharedFilesLoader::SharedFilesLoader(ShareReceiver& receiver, FileCubit& files, QObject* parent)
    : QObject(parent), m_files(files)
{
    connect(&receiver, &ShareReceiver::filesShared, this, &SharedFilesLoader::onFilesShared);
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
