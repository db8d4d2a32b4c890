/*
 * Locates a queued reading's meter in the cached lists of one property and returns what it found
 * as a MeterPlace. The login's property list gives the property. Then either the property's own
 * meter list or each flat list and its meter lists is searched, and the list that holds the meter
 * is kept alive through the place's owner.
 */
#include "MeterDirectory.h"

#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

#include <algorithm>

namespace {
// The row of the meter in a cached list, or -1.
template <class Response>
int rowOf(const std::shared_ptr<Response>& list, const QString& identZaehler)
{
    if (!list) {
        return -1;
    }
    const auto& meters = list->zaehler;
    const auto it = std::find_if(meters.begin(), meters.end(), [&](const ZaehlerModel& meter) {
        return meter.ident == identZaehler;
    });
    // The row is the offset from the start, so a meter found third gives 2. A list that was never
    // cached, or that lacks the meter, gives -1.
    return it == meters.end() ? -1 : int(it - meters.begin());
}
} // namespace

QString MeterPlace::meterLabel(const QString& ident) const
{
    const ZaehlerModel* found = meter();
    // A meter whose number is missing or empty falls back to the ident passed in, and so does a
    // place with no meter.
    return found && found->zNr && !found->zNr->isEmpty() ? *found->zNr : ident;
}

MeterDirectory::MeterDirectory(LocalStore& store) : m_store(store) {}

MeterPlace MeterDirectory::find(const QString& identZaehler, bool isZaehler, const QString& lsNr,
                                const QString& loginname) const
{
    MeterPlace place;
    try {
        auto& cache = m_store.keyedBox(BoxNames::cacheBoxName);
        if (const auto properties = cache.getRecord<LSResponse>("ls_" + loginname)) {
            for (const LSModel& property : properties->ls) {
                if (property.nr == lsNr) {
                    place.property = property;
                    break;
                }
            }
        }
        // Here the meter is taken as the property's own and is read as an LSZaehlerResponse under
        // "zaehler_" plus the property number. Flat meter lists share that prefix but use the
        // flat's ident.
        if (!isZaehler) {
            const auto meters = cache.getRecord<LSZaehlerResponse>("zaehler_" + lsNr);
            if (const int row = rowOf(meters, identZaehler); row >= 0) {
                // The owner holds the list, so the meters pointer into it stays valid after the
                // local pointer goes.
                place.owner = meters;
                place.meters = &meters->zaehler;
                place.position = row;
            }
            return place;
        }
        const auto flats = cache.getRecord<WohnungResponse>("wohnung_" + lsNr);
        if (!flats) {
            return place;
        }
        for (const WohnungModel& flat : flats->wohnung) {
            const auto meters =
                cache.getRecord<ZaehlerResponse>("zaehler_" + flat.ident.value_or(QString()));
            if (const int row = rowOf(meters, identZaehler); row >= 0) {
                place.flat = flat;
                place.owner = meters;
                place.meters = &meters->zaehler;
                place.position = row;
                break;
            }
        }
    } catch (const std::exception& error) {
        // Names are a help; the reading is shown by its ident without them.
        qWarning().noquote() << "Cached lists not read for" << identZaehler << ":" << error.what();
    }
    return place;
}
