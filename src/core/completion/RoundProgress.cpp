/*
 * Counts, from cached meter lists only, how many meters have a last-reading date inside the
 * completion window, for one flat or summed over a property's flats. figureOf does the counting;
 * ofProperty first reads the flat list, preloads the flats' meter lists and adds their figures.
 * Any exception from the store or a record is logged and turned into none, so callers see a figure
 * or nothing.
 */
#include "RoundProgress.h"

#include "completion/ReadWindow.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

#include <vector>

namespace {
const QString flatsKeyPrefix = QStringLiteral("wohnung_");
const QString metersKeyPrefix = QStringLiteral("zaehler_");

// Every meter counts toward total, only one with a date inside the window toward read. E.g. dates
// 2 and 9 days old and "---" give read 1, total 3.
RoundFigure figureOf(const ZaehlerResponse& meters, const QDateTime& now)
{
    RoundFigure figure;
    for (const ZaehlerModel& meter : meters.zaehler) {
        ++figure.total;
        if (meter.datum && readWithinWindow(*meter.datum, now)) {
            ++figure.read;
        }
    }
    return figure;
}
} // namespace

RoundProgress::RoundProgress(LocalStore& store, Clock now) : m_store(store), m_now(std::move(now))
{}

std::optional<RoundFigure> RoundProgress::ofFlat(const QString& wohnungIdent)
{
    try {
        const auto meters = cache().getRecord<ZaehlerResponse>(metersKeyPrefix + wohnungIdent);
        if (!meters) {
            return std::nullopt;
        }
        return figureOf(*meters, m_now());
    } catch (const std::exception& error) {
        qWarning().noquote() << "Round progress of flat" << wohnungIdent
                             << "not worked out:" << error.what();
        return std::nullopt;
    }
}

std::optional<RoundFigure> RoundProgress::ofProperty(const QString& lsNr)
{
    try {
        KeyedBox& box = cache();
        const auto flats = box.getRecord<WohnungResponse>(flatsKeyPrefix + lsNr);
        if (!flats) {
            return std::nullopt;
        }
        std::vector<QString> meterKeys;
        for (const WohnungModel& flat : flats->wohnung) {
            meterKeys.push_back(metersKeyPrefix + flat.ident.value_or(QString()));
        }
        box.preload(metersKeyPrefix, meterKeys);
        // Read once, so all flats of the property are measured at the same instant.
        const QDateTime now = m_now();
        RoundFigure figure;
        for (const QString& key : meterKeys) {
            const auto meters = box.getRecord<ZaehlerResponse>(key);
            if (!meters) {
                // One uncached meter list makes the whole figure none instead of a partial sum.
                return std::nullopt;
            }
            const RoundFigure flat = figureOf(*meters, now);
            figure.read += flat.read;
            figure.total += flat.total;
        }
        // A property with an empty flat list yields read 0, total 0, not none.
        return figure;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Round progress of property" << lsNr
                             << "not worked out:" << error.what();
        return std::nullopt;
    }
}

KeyedBox& RoundProgress::cache()
{
    return m_store.keyedBox(QString::fromLatin1(BoxNames::cacheBoxName));
}
