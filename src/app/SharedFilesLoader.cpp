/*
 * Connects to the share receiver and passes the first shared file to the file cubit. It also
 * offers a static helper that picks existing file paths out of command-line arguments.
 */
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
    // Index 0 is the program itself. Example: {"app", "--x", "a.pdf", "gone.pdf"} yields only the
    // absolute path of a.pdf, and only if that file exists.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QFileInfo info(arguments[i]);
        if (!arguments[i].startsWith(QLatin1Char('-')) && info.isFile()) {
            files.append(info.absoluteFilePath());
        }
    }
    return files;
}

void SharedFilesLoader::onFilesShared(const QList<PickedFile>& files)
{
    QStringList names;
    for (const PickedFile& file : files) {
        names.append(file.name);
    }
    qInfo().noquote() << "Shared:" + names.join(QLatin1Char(','));
    // An empty share is still logged as a bare "Shared:" before this return.
    if (files.isEmpty()) {
        return;
    }
    const PickedFile& first = files.constFirst();
    // Any files after the first are logged but not handed on.
    m_files.sendFileData(first.name, first.path, true);
}

#include "moc_SharedFilesLoader.cpp"
