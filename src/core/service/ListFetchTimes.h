#pragma once

#include <QDateTime>
#include <QString>

class LocalStore;

// When each cached list was last fetched from the service, kept beside the cache under the
// list's cache key, so that a list shown offline can say how old it is.
class ListFetchTimes
{
public:
    static constexpr const char* boxName = "listFetchTimes";

    explicit ListFetchTimes(LocalStore& store);

    // Store errors reach the caller.
    void record(const QString& cacheKey, const QDateTime& fetchedAt);
    // Invalid when not known; a store error is logged and reads as not known.
    QDateTime of(const QString& cacheKey) const;

private:
    LocalStore& m_store;
};
