#pragma once

#include <QDateTime>

#include <memory>

// A list query's answer: the list (none when there is nothing to show) and whether it is the
// cache's copy because the service could not be asked.
template <class T> struct ListAnswer
{
    std::shared_ptr<T> list;
    // The service was not reached, or what came back was no answer of the service (a proxy's
    // page, a 5xx): the list is what the cache held.
    bool offline = false;
    // When the shown list was fetched from the service; invalid when not known (lists cached
    // before their times were kept).
    QDateTime fetchedAt;
};
