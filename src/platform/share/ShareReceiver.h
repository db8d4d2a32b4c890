#pragma once

#include "platform/filepicker/FilePicker.h"

#include <QList>
#include <QObject>

// Files that other applications share into this one (phones).
//
// Phone hosts register their own receiver under this name. Android (AndroidShareReceiver): the
// activity's ACTION_SEND / ACTION_SEND_MULTIPLE filters (any MIME type); the launching and
// onNewIntent intents' EXTRA_STREAM content:// addresses are emitted as they are, with their
// display names, and read later through Qt's file access. iOS (DarwinShareReceiver): the
// document types the app opens (CFBundleDocumentTypes, LSSupportsOpeningDocumentsInPlace NO)
// arrive as local copies in the Inbox folder through application:openURL:options:.
// InProcessShareReceiver stands in elsewhere.
class ShareReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "share_receiver";
    using QObject::QObject;

signals:
    // One share event: each file's name and address (a local path or a content:// address).
    void filesShared(const QList<PickedFile>& files);
};
