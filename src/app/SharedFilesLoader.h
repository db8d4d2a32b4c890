#pragma once

#include "platform/filepicker/FilePicker.h"

#include <QObject>
#include <QStringList>

class FileCubit;
class ShareReceiver;

// Hands the first file that another application shares into this one to the upload.
class SharedFilesLoader : public QObject
{
    Q_OBJECT
public:
    SharedFilesLoader(ShareReceiver& receiver, FileCubit& files, QObject* parent = nullptr);

    // The existing files among a command line's arguments (options and the program left out).
    static QStringList filesNamedIn(const QStringList& arguments);

private:
    void onFilesShared(const QList<PickedFile>& files);

    FileCubit& m_files;
};
