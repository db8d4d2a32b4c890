#pragma once

#include <QObject>
#include <QStringList>

// Files that other applications share into this one (phones).
//
// Phone hosts register their own receiver under this name. Android: an intent filter for
// ACTION_SEND / ACTION_SEND_MULTIPLE (any MIME type) on the activity; the launching and
// onNewIntent intents' content:// URIs are copied into the cache folder and their paths
// emitted on the GUI thread. iOS: the document types the app opens (CFBundleDocumentTypes,
// LSSupportsOpeningDocumentsInPlace NO) arrive through application:openURL:options:, copied
// out of the Inbox folder the same way. InProcessShareReceiver stands in elsewhere.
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
