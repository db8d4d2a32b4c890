#pragma once

#include "platform/share/ShareReceiver.h"

#include <QFileInfo>
#include <QStringList>

// Our own receiver where the platform has none: the host or a test hands local files in.
class InProcessShareReceiver : public ShareReceiver
{
    Q_OBJECT
public:
    using ShareReceiver::ShareReceiver;

    void share(const QStringList& paths)
    {
        QList<PickedFile> files;
        for (const QString& path : paths) {
            files.append({QFileInfo(path).fileName(), path});
        }
        emit filesShared(files);
    }
};
