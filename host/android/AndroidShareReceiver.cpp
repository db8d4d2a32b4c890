/*
 * Collects documents shared into the app from SEND and SEND_MULTIPLE intents and emits them as
 * PickedFile lists. The constructor queues the launching intent and registers for new intents.
 * Each new intent is queued back to this object's thread, where deliver reads its stream extras
 * through AndroidDocuments and emits filesShared only when at least one document was found.
 */
#include "AndroidShareReceiver.h"

#include "AndroidDocuments.h"

#include <QJniEnvironment>
#include <QJniObject>
#include <QPointer>
#include <QTimer>

namespace {
const QString sendAction = QStringLiteral("android.intent.action.SEND");
const QString sendMultipleAction = QStringLiteral("android.intent.action.SEND_MULTIPLE");
const QString streamExtra = QStringLiteral("android.intent.extra.STREAM");

// Any other action, or a missing extra, gives an empty list. In a multiple share, null entries are
// skipped, so three Uris with one null yield two files.
QList<PickedFile> sharedDocuments(const QJniObject& intent)
{
    const QString action = intent.callObjectMethod("getAction", "()Ljava/lang/String;").toString();
    const QJniObject extra = QJniObject::fromString(streamExtra);
    QList<PickedFile> files;
    if (action == sendAction) {
        const QJniObject uri = intent.callObjectMethod(
            "getParcelableExtra", "(Ljava/lang/String;)Landroid/os/Parcelable;",
            extra.object<jstring>());
        if (uri.isValid()) {
            files.append(AndroidDocuments::fromUri(uri));
        }
    } else if (action == sendMultipleAction) {
        const QJniObject list = intent.callObjectMethod("getParcelableArrayListExtra",
                                                        "(Ljava/lang/String;)Ljava/util/ArrayList;",
                                                        extra.object<jstring>());
        const jint count = list.isValid() ? list.callMethod<jint>("size") : 0;
        for (jint i = 0; i < count; ++i) {
            const QJniObject uri = list.callObjectMethod("get", "(I)Ljava/lang/Object;", i);
            if (uri.isValid()) {
                files.append(AndroidDocuments::fromUri(uri));
            }
        }
    }
    // Clears any Java exception the calls above left pending, so later JNI calls do not run with
    // one outstanding.
    QJniEnvironment().checkAndClearExceptions();
    return files;
}
} // namespace

AndroidShareReceiver::AndroidShareReceiver(QObject* parent) : ShareReceiver(parent)
{
    QtAndroidPrivate::registerNewIntentListener(this);
    // The intent that started the app, once the application has connected to this receiver.
    const QJniObject launching = QJniObject(QtAndroidPrivate::activity())
                                     .callObjectMethod("getIntent", "()Landroid/content/Intent;");
    // Deferred to the event loop, so connections made right after construction still receive the
    // launching intent's files.
    QTimer::singleShot(0, this, [this, launching] { deliver(launching); });
}

AndroidShareReceiver::~AndroidShareReceiver()
{
    QtAndroidPrivate::unregisterNewIntentListener(this);
}

bool AndroidShareReceiver::handleNewIntent(JNIEnv*, jobject intent)
{
    // The QJniObject holds its own reference to the intent, so the intent can still be used after
    // this JNI call returns, inside the queued call.
    const QJniObject received(intent);
    const QPointer<AndroidShareReceiver> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, received] {
            if (self) {
                self->deliver(received);
            }
        },
        Qt::QueuedConnection);
    return false;
}

void AndroidShareReceiver::deliver(const QJniObject& intent)
{
    if (!intent.isValid()) {
        return;
    }
    const QList<PickedFile> files = sharedDocuments(intent);
    if (!files.isEmpty()) {
        emit filesShared(files);
    }
}
