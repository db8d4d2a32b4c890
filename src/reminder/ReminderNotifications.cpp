/*
 * Builds the reading reminder on top of LocalNotifications. initNotifications routes taps and
 * foreground deliveries into NotificationSubjects before initialising the plugin.
 * nextInstanceOfTimer resolves the device zone through TimeZone and picks the next 25th at 12:45.
 * scheduleMonthlyNotification hands that instant to zonedSchedule as a repeating notification. The
 * sample and the scheduled reminder share title, body and id but use different channels and
 * payloads. Every operation resolves to the plugin's NotificationOutcome, or to the zone lookup's
 * error.
 */
#include "ReminderNotifications.h"

#include "platform/LocalNotifications.h"
#include "reminder/NotificationSubjects.h"
#include "reminder/TimeZone.h"

#include <QDebug>

namespace {
const QString title = QStringLiteral("Jetzt Heizzähler ablesen!");
const QString body =
    QStringLiteral("Vergessen Sie nicht Ihre monatliche Zähler Ablesung durchzuführen!");
const QString samplePayload = QStringLiteral("Erinnerung Ablesung");

// channelId and channelName set the Android channel; the title is wrapped in bold tags, which is
// why the HTML flags are set.
NotificationDetails reminderDetails(const QString& channelId, const QString& channelName)
{
    BigTextStyle style;
    style.bigText = body;
    style.htmlFormatBigText = true;
    style.contentTitle = QStringLiteral("<b>") + title + QStringLiteral("</b>");
    style.htmlFormatContentTitle = true;
    style.summaryText = QStringLiteral("Erinnerung Ablesung");
    style.htmlFormatSummaryText = true;

    NotificationDetails details;
    details.android.channelId = channelId;
    details.android.channelName = channelName;
    details.android.ticker = QStringLiteral("ticker");
    details.android.style = style;
    return details;
}

// Builds the 25th at 12:45 of the given month in the given zone; day 25 exists in every month, so
// the date is always valid.
QDateTime reminderIn(const QTimeZone& location, int year, int month)
{
    return QDateTime(QDate(year, month, Reminder::dayOfMonth),
                     QTime(Reminder::hour, Reminder::minute), location);
}
} // namespace

QCoro::Task<NotificationOutcome> initNotifications(LocalNotifications& localNotifications,
                                                   NotificationSubjects& subjects)
{
    NotificationInitSettings settings;
    settings.androidIcon = QStringLiteral("app_icon");
    settings.ios.requestAlertPermission = true;
    settings.ios.requestSoundPermission = true;
    settings.ios.requestBadgePermission = true;
    // Connected first: a tap that started the application arrives during initialisation.
    QObject::connect(&localNotifications, &LocalNotifications::notificationTapped, &subjects,
                     &NotificationSubjects::selectNotification, Qt::UniqueConnection);
    // UniqueConnection keeps a repeated initialisation from connecting the same callback twice.
    QObject::connect(&localNotifications, &LocalNotifications::foregroundNotificationReceived,
                     &subjects, &NotificationSubjects::receiveLocalNotification,
                     Qt::UniqueConnection);
    co_return co_await localNotifications.initialize(settings);
}

Result<QDateTime> nextInstanceOfTimer(const TimeZone& timeZone, const QDateTime& now)
{
    const auto location = timeZone.getLocation(timeZone.getTimeZoneName());
    if (!location.ok()) {
        return Result<QDateTime>::failure(location.error);
    }
    // The month is taken in the reminder's zone, so near a month boundary it may differ from the
    // month in now's own zone.
    const QDate today = now.toTimeZone(*location.value).date();
    QDateTime scheduled = reminderIn(*location.value, today.year(), today.month());
    qDebug().noquote() << "Monthly reminder candidate:" << scheduled.toString(Qt::ISODate);
    // For example, on the 30th this month's 25th has passed, so the 25th of the next month is
    // used; a now exactly at 12:45 on the 25th keeps this month's instant.
    if (scheduled < now) {
        // Stepping from the 1st with addMonths moves December on to January of the following year.
        const QDate following = QDate(today.year(), today.month(), 1).addMonths(1);
        scheduled = reminderIn(*location.value, following.year(), following.month());
    }
    return {scheduled, {}};
}

QCoro::Task<NotificationOutcome> scheduleMonthlyNotification(LocalNotifications& localNotifications,
                                                             const TimeZone& timeZone,
                                                             QDateTime now)
{
    const auto first = nextInstanceOfTimer(timeZone, now);
    if (!first.ok()) {
        co_return first.error;
    }
    // The scheduled reminder carries an empty payload, unlike the sample.
    Notification reminder{Reminder::notificationId, title, body,
                          reminderDetails(QStringLiteral("0"), QStringLiteral("Ablesen Monthly")),
                          QStringLiteral("")};
    ScheduleOptions options;
    options.repeat = RepeatMatch::DayOfMonthAndTime;
    options.allowWhileIdle = true;
    options.absoluteTime = true;
    co_return co_await localNotifications.zonedSchedule(std::move(reminder), *first.value, options);
}

QCoro::Task<NotificationOutcome> showNotification(LocalNotifications& localNotifications)
{
    Notification sample{Reminder::notificationId, title, body,
                        reminderDetails(QStringLiteral("1"), QStringLiteral("Ablesen")),
                        samplePayload};
    co_return co_await localNotifications.show(std::move(sample));
}

QCoro::Task<NotificationOutcome> turnOffNotification(LocalNotifications& localNotifications)
{
    co_return co_await localNotifications.cancelAll();
}
