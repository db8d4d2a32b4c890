/*
 * Builds the offline line: empty when online, a fixed text without a valid fetch time, otherwise
 * that time in local time.
 */
#include "OfflineNote.h"

QString offlineNote(bool offline, const QDateTime& fetchedAt)
{
    if (!offline) {
        return {};
    }
    if (!fetchedAt.isValid()) {
        return QStringLiteral("Offline – gespeicherter Stand");
    }
    return QStringLiteral("Offline – Stand: ") +
           fetchedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}
