#pragma once

#include "platform/share/ShareReceiver.h"

#include <QUrl>

// Documents other apps open in this one (the CFBundleDocumentTypes of Info.plist): iOS copies
// them into the Inbox folder and hands their file URLs to the application delegate, which Qt
// passes to the handler registered for the "file" scheme, this receiver.
class DarwinShareReceiver : public ShareReceiver
{
    Q_OBJECT
public:
    explicit DarwinShareReceiver(QObject* parent = nullptr);
    ~DarwinShareReceiver() override;

public slots:
    void openFile(const QUrl& url);
};
