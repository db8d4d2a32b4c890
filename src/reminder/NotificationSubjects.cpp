/*
 * Stores each tap and each foreground delivery as the latest event before re-emitting it, so a
 * later listener can start from it.
 */
#include "NotificationSubjects.h"

#include <QDebug>

void NotificationSubjects::selectNotification(const QString& payload)
{
    if (!payload.isNull()) {
        qDebug().noquote() << "notification payload: " + payload;
    }
    // A null payload is stored too, so latestSelected is set after any tap.
    m_latestSelected = payload;
    emit selectNotificationSubject(payload);
}

void NotificationSubjects::receiveLocalNotification(int, const QString&, const QString& body,
                                                    const QString&)
{
    m_latestReceived = ReceivedNotification{body};
    emit didReceiveLocalNotificationSubject(*m_latestReceived);
}

#include "moc_NotificationSubjects.cpp"
