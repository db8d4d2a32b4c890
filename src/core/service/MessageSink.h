#pragma once

#include <QString>

// Where the service client tells the user how a request went. The application passes its
// messenger, tests a recorder; the client never draws anything itself.
class MessageSink
{
public:
    virtual ~MessageSink() = default;

    virtual void showErrorToast(const QString& text) = 0;
    virtual void showSuccessToast(const QString& text) = 0;
    virtual void showInfoToast(const QString& text) = 0;
    // The "Offline" notice at the top.
    virtual void showOfflineToast() = 0;
    // The attention bar that stays until read.
    virtual void showAttention(const QString& text) = 0;
};
