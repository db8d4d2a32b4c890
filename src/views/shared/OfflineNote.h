#pragma once

#include "service/ListAnswer.h"

#include <QDateTime>
#include <QString>

// The calm line over a list shown from the cache because the service could not be asked:
// "Offline – Stand: 16.12.2026 09:14", or without a time when it is not known; "" for a list
// the service gave (or none).
QString offlineNote(bool offline, const QDateTime& fetchedAt);

template <class T> QString offlineNote(const ListAnswer<T>& answer)
{
    return offlineNote(answer.offline && answer.list, answer.fetchedAt);
}
