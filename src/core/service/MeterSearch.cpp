/*
 * Searches meter numbers across one login's cached lists, comparing the normalised query with each
 * normalised meter number. find walks the properties in list order: first each flat's meter list,
 * then the property's own meters, and it stops at the limit.
 */
#include "MeterSearch.h"

#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

namespace {
const QString flatsKeyPrefix = QStringLiteral("wohnung_");
const QString metersKeyPrefix = QStringLiteral("zaehler_");

// A meter without a number never matches. The wanted text arrives already normalised.
bool matches(const ZaehlerModel& meter, const QString& wanted)
{
    return meter.zNr && MeterSearch::normalised(*meter.zNr).contains(wanted);
}
} // namespace

MeterSearch::MeterSearch(LocalStore& store) : m_store(store) {}

QString MeterSearch::normalised(const QString& number)
{
    QString result;
    result.reserve(number.size());
    // inDigits is true only inside a run of digits that already has a non-zero digit written, so
    // any later zero in that run is kept.
    bool inDigits = false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (c.isSpace()) {
            continue;
        }
        const bool digit = c.isDigit();
        // Blanks are skipped before this point, so they neither end a run nor start one. In "0012
        // 345" both zeros are dropped and "12345" follows.
        const bool leadingZero = digit && !inDigits && c == u'0';
        inDigits = digit && !leadingZero;
        if (!leadingZero) {
            result.append(c.toUpper());
            continue;
        }
        // A zero that starts a run is dropped unless the run is nothing but zeros.
        qsizetype next = i + 1;
        while (next < number.size() && number.at(next).isSpace()) {
            ++next;
        }
        // A zero is kept only when the next non-blank character is not a digit, or when there is
        // none. So "000" becomes "0" and "A01" becomes "A1".
        if (next == number.size() || !number.at(next).isDigit()) {
            result.append(c);
        }
    }
    return result;
}

std::vector<MeterHit> MeterSearch::find(const QString& text, const QString& loginname,
                                        int limit) const
{
    std::vector<MeterHit> hits;
    const QString wanted = normalised(text);
    // A text made only of blanks normalises to nothing and finds nothing.
    if (wanted.isEmpty()) {
        return hits;
    }
    try {
        KeyedBox& cache = m_store.keyedBox(QString::fromLatin1(BoxNames::cacheBoxName));
        const auto properties = cache.getRecord<LSResponse>("ls_" + loginname);
        if (!properties) {
            return hits;
        }
        std::vector<QString> flatKeys;
        for (const LSModel& property : properties->ls) {
            flatKeys.push_back(flatsKeyPrefix + property.nr.value_or(QString()));
        }
        // Every flat-list key goes to preload before any flat list is read. The meter-list keys
        // taken from those flats are then preloaded the same way.
        cache.preload(flatsKeyPrefix, flatKeys);
        std::vector<QString> meterKeys;
        for (const QString& key : flatKeys) {
            if (const auto flats = cache.getRecord<WohnungResponse>(key)) {
                for (const WohnungModel& flat : flats->wohnung) {
                    meterKeys.push_back(metersKeyPrefix + flat.ident.value_or(QString()));
                }
            }
        }
        cache.preload(metersKeyPrefix, meterKeys);

        // False once the limit is reached.
        const auto collect = [&](const LSModel& property, const std::optional<WohnungModel>& flat,
                                 const std::vector<ZaehlerModel>& meters) {
            for (const ZaehlerModel& meter : meters) {
                if (matches(meter, wanted)) {
                    hits.push_back({property, flat, meter});
                    // Reaching the limit makes collect return false, and every caller then returns
                    // the hits at once.
                    if (int(hits.size()) >= limit) {
                        return false;
                    }
                }
            }
            return true;
        };
        for (const LSModel& property : properties->ls) {
            const QString nr = property.nr.value_or(QString());
            if (const auto flats = cache.getRecord<WohnungResponse>(flatsKeyPrefix + nr)) {
                for (const WohnungModel& flat : flats->wohnung) {
                    const auto meters = cache.getRecord<ZaehlerResponse>(
                        metersKeyPrefix + flat.ident.value_or(QString()));
                    if (meters && !collect(property, flat, meters->zaehler)) {
                        return hits;
                    }
                }
            }
            // A property's own meters are read only when it is flagged hatZaehlerLS, and only
            // after its flats.
            if (property.hatZaehlerLS.value_or(false)) {
                const auto own = cache.getRecord<LSZaehlerResponse>(metersKeyPrefix + nr);
                if (own && !collect(property, std::nullopt, own->zaehler)) {
                    return hits;
                }
            }
        }
    } catch (const std::exception& error) {
        // A failing store read ends the search with the hits gathered so far.
        qWarning().noquote() << "Meter search stopped:" << error.what();
    }
    return hits;
}
