#pragma once

#include "common/Result.h"
#include "platform/NotificationDetails.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

class LocalNotifications;
class NotificationSubjects;
class TimeZone;

// The monthly reading reminder: on the 25th of each month at 12:45 in the device's zone.
// Callers keep the handle, the subjects and the time zone alive until the task completes.
namespace Reminder {
inline constexpr int notificationId = 0;
inline constexpr int dayOfMonth = 25;
inline constexpr int hour = 12;
inline constexpr int minute = 45;
} // namespace Reminder

QCoro::Task<NotificationOutcome> initNotifications(LocalNotifications& localNotifications,
                                                   NotificationSubjects& subjects);
// The first reminder after `now`: the 25th of this month at 12:45 in the device's zone, or of
// the following month when that has passed.
Result<QDateTime> nextInstanceOfTimer(const TimeZone& timeZone, const QDateTime& now);
QCoro::Task<NotificationOutcome>
scheduleMonthlyNotification(LocalNotifications& localNotifications, const TimeZone& timeZone,
                            QDateTime now = QDateTime::currentDateTime());
// The sample, shown at once.
QCoro::Task<NotificationOutcome> showNotification(LocalNotifications& localNotifications);
// Cancels every pending and shown notification of the application.
QCoro::Task<NotificationOutcome> turnOffNotification(LocalNotifications& localNotifications);
