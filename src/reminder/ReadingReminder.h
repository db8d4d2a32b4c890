#pragma once

#include "reminder/TimeZone.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class LocalNotifications;

// The reminder operations of the settings screen. Each task resolves to "" when the platform
// took the request, else to the error text (also logged); the screen shows its toast first.
class ReadingReminder : public QObject
{
    Q_OBJECT
public:
    ReadingReminder(LocalNotifications& localNotifications, const NativeTimeZone& nativeTimeZone,
                    QObject* parent = nullptr);

    QCoro::Task<QString> scheduleMonthlyNotification();
    QCoro::Task<QString> showNotification();
    QCoro::Task<QString> turnOffNotification();

private:
    LocalNotifications& m_localNotifications;
    TimeZone m_timeZone;
};
