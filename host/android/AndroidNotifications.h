#pragma once

#include "platform/LocalNotifications.h"

// Local notifications on Android: the Java helper ReminderNotifications (in this package's
// src/) posts them and keeps the scheduled ones with their alarms, so that a reminder arrives
// while the application is closed and after a restart.
class AndroidNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    explicit AndroidNotifications(QObject* parent = nullptr);

    QCoro::Task<NotificationOutcome> initialize(NotificationInitSettings settings) override;
    bool isInitialized() const override;

    QCoro::Task<NotificationOutcome> show(Notification notification) override;
    QCoro::Task<NotificationOutcome> zonedSchedule(Notification notification, QDateTime at,
                                                   ScheduleOptions options) override;
    QCoro::Task<NotificationOutcome> cancelAll() override;

private:
    // The helper is told about taps only once the native receiver exists.
    static void registerTapReceiver();

    bool m_initialized = false;
};
