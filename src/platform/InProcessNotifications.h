#pragma once

#include "platform/LocalNotifications.h"

#include <QList>
#include <QTimer>

#include <map>

// Notifications kept by the running application itself, for platforms without a notification
// service of their own and for the phone paths run on a desktop. A scheduled notification is
// delivered by a timer while the application runs; the root screen shows what is delivered.
class InProcessNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    explicit InProcessNotifications(QObject* parent = nullptr);

    QCoro::Task<NotificationOutcome> initialize(NotificationInitSettings settings) override;
    bool isInitialized() const override;

    QCoro::Task<NotificationOutcome> show(Notification notification) override;
    QCoro::Task<NotificationOutcome> zonedSchedule(Notification notification, QDateTime at,
                                                   ScheduleOptions options) override;
    QCoro::Task<NotificationOutcome> cancelAll() override;

    struct Scheduled
    {
        Notification notification;
        QDateTime due;
        ScheduleOptions options;
        // The day a monthly repetition keeps, also after a shorter month.
        int dayOfMonth = 1;
    };

    const QList<Notification>& shownNotifications() const { return m_shown; }
    // The pending notification with this id, or nullptr.
    const Scheduled* scheduled(int id) const;

    // The user tapped the shown notification with this id.
    Q_INVOKABLE void activate(int id);

signals:
    void notificationShown(int id, const QString& title, const QString& body);
    void notificationsCleared();

private:
    static QDateTime followingMonth(const Scheduled& scheduled);
    void present(const Notification& notification);
    void deliverDue();
    void armTimer();

    bool m_initialized = false;
    std::map<int, Scheduled> m_pending;
    QList<Notification> m_shown;
    QTimer m_timer;
};
