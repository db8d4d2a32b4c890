#pragma once

#include "platform/NotificationDetails.h"

#include <QObject>
#include <qcoro/qcorotask.h>

// The platform's local notifications. Every operation completes asynchronously and reports a
// failure (no permission, not initialised) as its error text.
class LocalNotifications : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "local_notifications";
    using QObject::QObject;

    virtual QCoro::Task<NotificationOutcome> initialize(NotificationInitSettings settings) = 0;
    virtual bool isInitialized() const = 0;

    virtual QCoro::Task<NotificationOutcome> show(Notification notification) = 0;
    // `at` carries the zone whose wall-clock time a repetition keeps. A notification with the
    // id of a pending one replaces it.
    virtual QCoro::Task<NotificationOutcome> zonedSchedule(Notification notification, QDateTime at,
                                                           ScheduleOptions options) = 0;
    // Removes every pending and shown notification of the application.
    virtual QCoro::Task<NotificationOutcome> cancelAll() = 0;

signals:
    // The user tapped a notification; a null payload means it carried none.
    void notificationTapped(const QString& payload);
    // Older iOS systems hand over a notification that arrived while the application was in
    // the foreground instead of showing it.
    void foregroundNotificationReceived(int id, const QString& title, const QString& body,
                                        const QString& payload);
};
