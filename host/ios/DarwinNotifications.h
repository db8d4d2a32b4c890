#pragma once

#include "platform/LocalNotifications.h"

#include <memory>

// Local notifications on iOS through UNUserNotificationCenter. The system keeps scheduled
// notifications and shows them while the application is closed; a monthly one repeats by
// calendar date, so it keeps its wall-clock time across summer time.
class DarwinNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    explicit DarwinNotifications(QObject* parent = nullptr);
    ~DarwinNotifications() override;

    QCoro::Task<NotificationOutcome> initialize(NotificationInitSettings settings) override;
    bool isInitialized() const override;

    QCoro::Task<NotificationOutcome> show(Notification notification) override;
    QCoro::Task<NotificationOutcome> zonedSchedule(Notification notification, QDateTime at,
                                                   ScheduleOptions options) override;
    QCoro::Task<NotificationOutcome> cancelAll() override;

    // The user tapped a notification; called by the notification centre's delegate.
    void tapped(const QString& payload);

private:
    struct Delegate;
    std::unique_ptr<Delegate> m_delegate;
    bool m_initialized = false;
};
