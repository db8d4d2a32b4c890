/*
 * Opens the system document picker with an OPEN_DOCUMENT intent for any openable type and turns
 * the activity result into a FilePick. The result callback reaches the coroutine through a shared
 * promise and its future.
 */
#include "AndroidFilePicker.h"

#include "AndroidDocuments.h"

#include <QFuture>
#include <QJniEnvironment>
#include <QJniObject>
#include <QPromise>
#include <QtCore/private/qandroidextras_p.h>
#include <qcoro/qcorofuture.h>

#include <memory>

namespace {
// Tags this picker's activity start so that the result callback ignores results meant for other
// requests.
constexpr int pickRequestCode = 0x5a17;
constexpr int resultOk = -1; // Activity.RESULT_OK

QJniObject text(const char* value)
{
    return QJniObject::fromString(QString::fromLatin1(value));
}
} // namespace

QCoro::Task<FilePick> AndroidFilePicker::pickFile(QObject*)
{
    QJniObject intent("android/content/Intent", "(Ljava/lang/String;)V",
                      text("android.intent.action.OPEN_DOCUMENT").object<jstring>());
    intent.callObjectMethod("addCategory", "(Ljava/lang/String;)Landroid/content/Intent;",
                            text("android.intent.category.OPENABLE").object<jstring>());
    intent.callObjectMethod("setType", "(Ljava/lang/String;)Landroid/content/Intent;",
                            text("*/*").object<jstring>());
    // Clears any Java exception left by building the intent. Either an exception or an invalid
    // intent ends the pick as Unsupported.
    QJniEnvironment env;
    if (env.checkAndClearExceptions() || !intent.isValid()) {
        co_return FilePick{FilePick::Unsupported, {}, QStringLiteral("no document picker")};
    }
    // The result arrives on Android's own thread and only fills the promise; the coroutine
    // awaiting its future resumes on the GUI thread.
    const auto answer = std::make_shared<QPromise<FilePick>>();
    answer->start();
    const QFuture<FilePick> picked = answer->future();
    QtAndroidPrivate::startActivity(
        intent, pickRequestCode, [answer](int requestCode, int resultCode, const QJniObject& data) {
            if (requestCode != pickRequestCode) {
                return;
            }
            FilePick pick;
            // A cancel can return no data Intent, so the Uri is looked up only when there is one.
            const QJniObject uri = data.isValid()
                                       ? data.callObjectMethod("getData", "()Landroid/net/Uri;")
                                       : QJniObject();
            // Any other outcome, such as a cancel or a missing Uri, finishes the promise with a
            // default FilePick.
            if (resultCode == resultOk && uri.isValid()) {
                pick = FilePick{FilePick::Picked, {AndroidDocuments::fromUri(uri)}, {}};
            }
            answer->addResult(pick);
            answer->finish();
        });
    co_return co_await picked;
}
