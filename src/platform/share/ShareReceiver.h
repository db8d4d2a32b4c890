#pragma once

#include <QObject>
#include <QStringList>

// Files that other applications share into this one (phones).
class ShareReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "share_receiver";
    using QObject::QObject;

signals:
    // One share event: the local paths of the shared files.
    void filesShared(const QStringList& paths);
};
