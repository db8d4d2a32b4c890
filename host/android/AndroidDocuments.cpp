/*
 * Builds a PickedFile from a document's Uri. The name comes from the content resolver's
 * display-name column, or from the Uri's last path segment when that is empty, and the address is
 * the Uri's string form.
 */
#include "AndroidDocuments.h"

#include <QJniEnvironment>
#include <QtCore/private/qjnihelpers_p.h>

namespace {
// Queries only the display-name column and reads it from the first row. It returns an empty string
// when a Java exception occurs, when there is no cursor, or when there is no row.
QString displayName(const QJniObject& uri)
{
    QJniEnvironment env;
    const QJniObject column = QJniObject::fromString(QStringLiteral("_display_name"));
    jobjectArray projection =
        env->NewObjectArray(1, env->FindClass("java/lang/String"), column.object<jstring>());
    const QJniObject resolver =
        QJniObject(QtAndroidPrivate::context())
            .callObjectMethod("getContentResolver", "()Landroid/content/ContentResolver;");
    const QJniObject cursor = resolver.callObjectMethod(
        "query",
        "(Landroid/net/Uri;[Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;"
        "Ljava/lang/String;)Landroid/database/Cursor;",
        uri.object(), projection, nullptr, nullptr, nullptr);
    // The projection array is a local reference made here, so it is freed as soon as the query has
    // used it.
    env->DeleteLocalRef(projection);
    if (env.checkAndClearExceptions() || !cursor.isValid()) {
        return {};
    }
    QString name;
    if (cursor.callMethod<jboolean>("moveToFirst")) {
        name = cursor.callObjectMethod("getString", "(I)Ljava/lang/String;", jint(0)).toString();
    }
    // The cursor is closed whether or not a row was read; any exception from closing is cleared
    // and ignored.
    cursor.callMethod<void>("close");
    env.checkAndClearExceptions();
    return name;
}
} // namespace

PickedFile AndroidDocuments::fromUri(const QJniObject& uri)
{
    const QString address = uri.toString();
    QString name = displayName(uri);
    if (name.isEmpty()) {
        // A provider without names: the address's last segment is better than nothing.
        name = uri.callObjectMethod("getLastPathSegment", "()Ljava/lang/String;").toString();
    }
    return {name, address};
}
