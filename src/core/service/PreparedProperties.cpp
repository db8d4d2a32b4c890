/*
 * Keeps, per property number, when the property was last prepared for offline use and how many of
 * its meters were missing then, in the store's keyed box named boxName. put writes both fields as
 * one map. of reads them back and answers none when the entry, its time text or the parsed time is
 * missing or invalid.
 */
#include "PreparedProperties.h"

#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

namespace {
const QString preparedAtKey = QStringLiteral("Stand");
const QString missingKey = QStringLiteral("Fehlend");
} // namespace

PreparedProperties::PreparedProperties(LocalStore& store) : m_store(store) {}

void PreparedProperties::put(const QString& lsNr, const Mark& mark)
{
    m_store.keyedBox(QString::fromLatin1(boxName))
        .put(lsNr, StoreMap{{preparedAtKey, mark.preparedAt.toString(Qt::ISODateWithMs)},
                            {missingKey, mark.missingMeters}});
}

std::optional<PreparedProperties::Mark> PreparedProperties::of(const QString& lsNr) const
{
    try {
        const auto stored = m_store.keyedBox(QString::fromLatin1(boxName)).get(lsNr);
        const StoreValue* at = stored ? stored->find(preparedAtKey) : nullptr;
        const StoreValue* missing = stored ? stored->find(missingKey) : nullptr;
        if (!at || !at->as<QString>()) {
            return std::nullopt;
        }
        // The time text is parsed with the same ISO format, with milliseconds, that put writes;
        // the count starts at 0.
        Mark mark{QDateTime::fromString(*at->as<QString>(), Qt::ISODateWithMs), 0};
        // A count that is missing or not stored as a 64-bit integer leaves missingMeters at 0.
        if (missing && missing->as<qint64>()) {
            mark.missingMeters = int(*missing->as<qint64>());
        }
        return mark.preparedAt.isValid() ? std::optional(mark) : std::nullopt;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Offline mark of" << lsNr << "not read:" << error.what();
        return std::nullopt;
    }
}
