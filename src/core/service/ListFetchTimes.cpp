/*
 * Keeps fetch times as ISO text with milliseconds in a keyed box of their own, and parses them
 * back. A stored value under the key that is not text reads as an invalid time.
 */
#include "ListFetchTimes.h"

#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

ListFetchTimes::ListFetchTimes(LocalStore& store) : m_store(store) {}

void ListFetchTimes::record(const QString& cacheKey, const QDateTime& fetchedAt)
{
    m_store.keyedBox(QString::fromLatin1(boxName))
        .put(cacheKey, fetchedAt.toString(Qt::ISODateWithMs));
}

QDateTime ListFetchTimes::of(const QString& cacheKey) const
{
    try {
        const auto stored = m_store.keyedBox(QString::fromLatin1(boxName)).get(cacheKey);
        const QString* text = stored ? stored->as<QString>() : nullptr;
        // A text that does not parse as an ISO date and time also gives an invalid QDateTime, the
        // same as an unknown time.
        return text ? QDateTime::fromString(*text, Qt::ISODateWithMs) : QDateTime();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Fetch time of" << cacheKey << "not read:" << error.what();
        return {};
    }
}
