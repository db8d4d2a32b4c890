/*
 * Bridges the local-notification interface to a Java helper class. Each request becomes compact
 * JSON, which is passed to a static helper method that returns null or an error text. initialize
 * must run first: it sets up the helper, makes this object the single tap listener and registers
 * the native method through which the helper reports taps, which are re-emitted on the GUI thread.
 */
#include "AndroidNotifications.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJniEnvironment>
#include <QJniObject>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtCore/private/qandroidextras_p.h>
#include <qcoro/qcorofuture.h>

namespace {
constexpr const char* helperClass = "de/zelvora/field/ReminderNotifications";
constexpr int tiramisu = 33; // Android 13: posting needs the user's permission

// Shared by all instances, so the last one initialised receives taps. A destroyed listener clears
// itself to null, and its taps are dropped.
QPointer<AndroidNotifications> s_tapListener;

NotificationOutcome notInitialised()
{
    return QStringLiteral("Notifications are not initialised");
}

// bigText and the five html flags are always sent, so the helper sees an explicit false; the two
// text fields follow the rule below.
QJsonObject styleJson(const BigTextStyle& style)
{
    QJsonObject json{{"bigText", style.bigText},
                     {"htmlFormatBigText", style.htmlFormatBigText},
                     {"htmlFormatContentTitle", style.htmlFormatContentTitle},
                     {"htmlFormatSummaryText", style.htmlFormatSummaryText},
                     {"htmlFormatContent", style.htmlFormatContent},
                     {"htmlFormatTitle", style.htmlFormatTitle}};
    // Absent, not empty: the helper sets only what it is given.
    if (!style.contentTitle.isEmpty()) {
        json.insert("contentTitle", style.contentTitle);
    }
    if (!style.summaryText.isEmpty()) {
        json.insert("summaryText", style.summaryText);
    }
    return json;
}

// Channel fields are always sent. channelDescription is sent only when the optional holds a value,
// ticker only when it is non-empty, style only when present and payload only when it is not null.
QJsonObject notificationJson(const Notification& notification)
{
    const AndroidNotificationDetails& details = notification.details.android;
    QJsonObject android{{"channelId", details.channelId},
                        {"channelName", details.channelName},
                        {"importance", details.importance},
                        {"priority", details.priority},
                        {"createChannelIfMissing", details.createChannelIfMissing}};
    if (details.channelDescription) {
        android.insert("channelDescription", *details.channelDescription);
    }
    if (!details.ticker.isEmpty()) {
        android.insert("ticker", details.ticker);
    }
    if (details.style) {
        android.insert("style", styleJson(*details.style));
    }
    QJsonObject json{{"id", notification.id},
                     {"title", notification.title},
                     {"body", notification.body},
                     {"android", android}};
    if (!notification.payload.isNull()) {
        json.insert("payload", notification.payload);
    }
    return json;
}

// The wall-clock time in its zone, not the instant: the helper computes every month's
// instant from it, so summer time keeps the hour (see ReminderAlarms.java).
QJsonObject reminderJson(const Notification& notification, const QDateTime& at,
                         ScheduleOptions options)
{
    // repeatMonthly is true only for RepeatMatch::DayOfMonthAndTime; any other repeat value is
    // sent as false. For example, a time of 09:30:05 sends hour 9, minute 30 and second 5 with the
    // zone's id.
    return QJsonObject{{"notification", notificationJson(notification)},
                       {"zone", QString::fromLatin1(at.timeZone().id())},
                       {"year", at.date().year()},
                       {"month", at.date().month()},
                       {"dayOfMonth", at.date().day()},
                       {"hour", at.time().hour()},
                       {"minute", at.time().minute()},
                       {"second", at.time().second()},
                       {"repeatMonthly", options.repeat == RepeatMatch::DayOfMonthAndTime},
                       {"allowWhileIdle", options.allowWhileIdle}};
}

// Calls a helper method (Context, String) -> String: null on success, else the error text.
NotificationOutcome callHelper(const char* method, const QString& argument)
{
    QJniEnvironment env;
    const QJniObject error = QJniObject::callStaticObjectMethod(
        helperClass, method, "(Landroid/content/Context;Ljava/lang/String;)Ljava/lang/String;",
        QNativeInterface::QAndroidApplication::context(),
        QJniObject::fromString(argument).object<jstring>());
    // A Java exception becomes a message naming the method, for example "schedule failed in Java".
    // A non-null returned string is passed on as the error, and a null one means success.
    if (env.checkAndClearExceptions()) {
        return QStringLiteral("%1 failed in Java").arg(QLatin1String(method));
    }
    if (error.isValid()) {
        return error.toString();
    }
    return std::nullopt;
}

// The single-line UTF-8 text of the object, which is the String argument every helper method
// takes.
QString compact(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Runs on Android's main thread: the signal is emitted on the GUI thread.
void JNICALL onNotificationTapped(JNIEnv*, jclass, jstring payload)
{
    // A null payload arrives as an empty string. It is converted to a QString here, so only plain
    // text is queued to the GUI thread.
    const QString text = payload ? QJniObject(payload).toString() : QString();
    QMetaObject::invokeMethod(
        qApp,
        [text] {
            // Checked when the queued call runs, so a listener destroyed in the meantime receives
            // nothing.
            if (s_tapListener) {
                emit s_tapListener->notificationTapped(text);
            }
        },
        Qt::QueuedConnection);
}
} // namespace

AndroidNotifications::AndroidNotifications(QObject* parent) : LocalNotifications(parent) {}

QCoro::Task<NotificationOutcome> AndroidNotifications::initialize(NotificationInitSettings settings)
{
    // A helper failure returns before the listener or receiver is set up, leaving the object
    // uninitialised.
    if (const NotificationOutcome error = callHelper("initialize", settings.androidIcon)) {
        co_return error;
    }
    s_tapListener = this;
    registerTapReceiver();
    // Set before the permission prompt, so a denied permission still leaves isInitialized true and
    // lets later calls reach the helper; only this outcome reports the refusal.
    m_initialized = true;
    // On SDK 33 and later the user is asked here; on SDK 32 the method goes straight to success.
    if (QNativeInterface::QAndroidApplication::sdkVersion() >= tiramisu) {
        const auto answer = co_await QtAndroidPrivate::requestPermission(
            QStringLiteral("android.permission.POST_NOTIFICATIONS"));
        if (answer != QtAndroidPrivate::Authorized) {
            co_return QStringLiteral("Notifications are not allowed");
        }
    }
    co_return std::nullopt;
}

bool AndroidNotifications::isInitialized() const
{
    return m_initialized;
}

QCoro::Task<NotificationOutcome> AndroidNotifications::show(Notification notification)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    co_return callHelper("show", compact(notificationJson(notification)));
}

QCoro::Task<NotificationOutcome> AndroidNotifications::zonedSchedule(Notification notification,
                                                                     QDateTime at,
                                                                     ScheduleOptions options)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    if (!at.isValid()) {
        co_return QStringLiteral("Invalid notification time");
    }
    co_return callHelper("schedule", compact(reminderJson(notification, at, options)));
}

QCoro::Task<NotificationOutcome> AndroidNotifications::cancelAll()
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    QJniEnvironment env;
    // Called directly because cancelAll takes only the Context, not the String argument that
    // callHelper passes; its result is read the same way.
    const QJniObject error = QJniObject::callStaticObjectMethod(
        helperClass, "cancelAll", "(Landroid/content/Context;)Ljava/lang/String;",
        QNativeInterface::QAndroidApplication::context());
    if (env.checkAndClearExceptions()) {
        co_return QStringLiteral("cancelAll failed in Java");
    }
    co_return error.isValid() ? NotificationOutcome(error.toString()) : std::nullopt;
}

void AndroidNotifications::registerTapReceiver()
{
    // The static initialiser runs once per process, so later instances neither register again nor
    // call attach again. Each call still repeats the warning if the first registration failed.
    static const bool registered = [] {
        QJniEnvironment env;
        const bool done = env.registerNativeMethods(
            helperClass, {{"nativeTapped", "(Ljava/lang/String;)V",
                           reinterpret_cast<void*>(onNotificationTapped)}});
        // Hands over the tap that launched the application, if one did.
        QJniObject::callStaticMethod<void>(helperClass, "attach", "(Landroid/content/Context;)V",
                                           QNativeInterface::QAndroidApplication::context());
        // The flag reflects only the registration; attach has already been called either way.
        return done;
    }();
    if (!registered) {
        qWarning().noquote() << "Notification taps cannot reach the application";
    }
}
