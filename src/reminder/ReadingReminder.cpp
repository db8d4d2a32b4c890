/*
 * Wraps the reminder functions for the settings screen, turning each NotificationOutcome into a
 * plain string that is empty on success and holds the logged error text otherwise.
 */
#include "ReadingReminder.h"

#include "reminder/ReminderNotifications.h"

#include <QDebug>

namespace {
QCoro::Task<QString> errorTextOf(QCoro::Task<NotificationOutcome> operation, const char* name)
{
    const NotificationOutcome outcome = co_await operation;
    if (outcome) {
        qWarning().noquote() << name << "failed:" << *outcome;
    }
    co_return outcome.value_or(QString());
}
} // namespace

// The time zone keeps a reference to nativeTimeZone, which must therefore outlive this object.
ReadingReminder::ReadingReminder(LocalNotifications& localNotifications,
                                 const NativeTimeZone& nativeTimeZone, QObject* parent)
    : QObject(parent), m_localNotifications(localNotifications), m_timeZone(nativeTimeZone)
{}

QCoro::Task<QString> ReadingReminder::scheduleMonthlyNotification()
{
    // now takes its default value at the moment of this call.
    return errorTextOf(::scheduleMonthlyNotification(m_localNotifications, m_timeZone),
                       "Scheduling the monthly reminder");
}

QCoro::Task<QString> ReadingReminder::showNotification()
{
    return errorTextOf(::showNotification(m_localNotifications), "Showing the sample reminder");
}

QCoro::Task<QString> ReadingReminder::turnOffNotification()
{
    return errorTextOf(::turnOffNotification(m_localNotifications), "Turning the reminders off");
}

#include "moc_ReadingReminder.cpp"
