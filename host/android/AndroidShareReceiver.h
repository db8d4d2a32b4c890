#pragma once

#include "platform/share/ShareReceiver.h"

#include <QJniObject>
#include <QtCore/private/qjnihelpers_p.h>

// Files shared into the app through the activity's SEND / SEND_MULTIPLE filters: the intent
// that launched the app, and each one onNewIntent delivers while it runs. Their EXTRA_STREAM
// content:// addresses are emitted on the GUI thread with their display names.
class AndroidShareReceiver : public ShareReceiver, public QtAndroidPrivate::NewIntentListener
{
    Q_OBJECT
public:
    explicit AndroidShareReceiver(QObject* parent = nullptr);
    ~AndroidShareReceiver() override;

    bool handleNewIntent(JNIEnv* env, jobject intent) override;

private:
    void deliver(const QJniObject& intent);
};
