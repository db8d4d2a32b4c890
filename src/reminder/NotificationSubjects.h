#pragma once

#include <QObject>
#include <QString>

#include <optional>

// What an older iOS system hands over for a notification that arrived in the foreground.
struct ReceivedNotification
{
    QString body;
};

// The two event streams of the reminders. Each keeps its latest event, so a listener that
// comes later starts from it and then follows the signal.
class NotificationSubjects : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The payload of the last tapped notification; a null text when it carried none.
    const std::optional<QString>& latestSelected() const { return m_latestSelected; }
    const std::optional<ReceivedNotification>& latestReceived() const { return m_latestReceived; }

public slots:
    // The platform's tap callback.
    void selectNotification(const QString& payload);
    // The platform's foreground callback of older iOS systems.
    void receiveLocalNotification(int id, const QString& title, const QString& body,
                                  const QString& payload);

signals:
    void selectNotificationSubject(const QString& payload);
    void didReceiveLocalNotificationSubject(const ReceivedNotification& notification);

private:
    std::optional<QString> m_latestSelected;
    std::optional<ReceivedNotification> m_latestReceived;
};
