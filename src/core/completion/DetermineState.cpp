/*
 * Derives read marks bottom-up from the cached lists: updateZaehlerBox sets each meter's status
 * from its date or its latest reading, updateWohnungenBox raises a flat once all its meters are
 * read, and updateLSBox raises a property once all its flats are. Each level reads the statuses
 * the level below wrote, so for marks to agree, meters go before flats and flats before
 * properties. Each update reads one list, preloads the child lists it needs, changes a copy and
 * writes it back under the same key. Flats and properties are only ever raised; meters are
 * recomputed both ways. The take-over record is a separate list of property numbers, scanned and
 * deleted from by value.
 */
#include "DetermineState.h"

#include "common/ReadingDate.h"
#include "completion/ReadWindow.h"
#include "preferences/PrefKeys.h"
#include "records/LSResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {
// One past the window, so a meter left at this count always gets status 0: with maxReadDays 5 it
// is 6, and 6 <= 5 fails.
constexpr int unreadDays = maxReadDays + 1;
const QString noDate = QStringLiteral("---");

// Counts from the start of the reading's day, so its time of day does not matter; a date that
// cannot be parsed throws, which daysSinceOrUnread catches.
int daysSince(const QString& date, const QDateTime& now)
{
    return daysBetween(parseReadingDate(date).startOfDay(), now);
}

// A meter whose date cannot be read counts as not read; the others keep their marks. A flat's
// meters share a handful of dates, so each is worked out once per update (`known`); one that
// cannot be read is reported for every meter that has it.
int daysSinceOrUnread(const ZaehlerModel& meter, const QString& date, const QDateTime& now,
                      QHash<QString, int>& known)
{
    // Keyed by the exact date text, so two spellings of the same day are worked out separately.
    const auto worked = known.constFind(date);
    if (worked != known.constEnd()) {
        return *worked;
    }
    try {
        const int days = daysSince(date, now);
        known.insert(date, days);
        return days;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Read mark of meter" << meter.ident.value_or(QString())
                             << "not computed:" << error.what();
        return unreadDays;
    }
}

template <class T> bool isRead(const T& record)
{
    // Status 1 is the only read mark; any other value counts as unread.
    return record.status == 1;
}

const QString flatsKeyPrefix = QStringLiteral("wohnung_");
const QString metersKeyPrefix = QStringLiteral("zaehler_");

// The fields updateZaehlerBox sets.
bool sameMark(const ZaehlerModel& a, const ZaehlerModel& b)
{
    // Only these marks decide whether the recomputed list differs from the stored one and must be
    // written.
    return a.neu == b.neu && a.datum == b.datum && a.status == b.status;
}
} // namespace

// prefs is held by value but reaches the same store, so preference changes made later are seen.
DetermineState::DetermineState(LocalStore& store, SharedPref prefs, Clock now)
    : m_store(store), m_prefs(prefs), m_now(std::move(now))
{}

void DetermineState::updateLSBox()
{
    // Without a stored login name there is no property list key, so nothing is updated.
    if (const auto loginname = pref(PrefKey::loginname)) {
        updateLSBox(*loginname);
    }
}

void DetermineState::updateLSBox(const QString& loginname)
{
    KeyedBox& cache = cacheBox();
    // A login name x gives the key ls_x.
    const QString key = "ls_" + loginname;
    const auto properties = cache.getRecord<LSResponse>(key);
    if (!properties) {
        return;
    }
    // One query for all flat lists: most properties were never opened here and have none.
    std::vector<QString> flatKeys;
    // A property without nr has no flat list key; it is skipped here and in the loop below.
    for (const LSModel& property : properties->ls) {
        if (property.nr) {
            flatKeys.push_back(flatsKeyPrefix + *property.nr);
        }
    }
    cache.preload(flatsKeyPrefix, flatKeys);
    // Indices into properties->ls, applied to the copy below, which has the same order.
    std::vector<std::size_t> raised;
    for (std::size_t i = 0; i < properties->ls.size(); ++i) {
        const LSModel& property = properties->ls[i];
        if (!property.nr) {
            continue;
        }
        // A property whose flat list is not cached keeps its mark.
        const auto flats = cache.getRecord<WohnungResponse>(flatsKeyPrefix + *property.nr);
        // An empty stored flat list counts as completely read. A mark is never lowered here.
        if (flats && !isRead(property) &&
            std::all_of(flats->wohnung.begin(), flats->wohnung.end(), isRead<WohnungModel>)) {
            raised.push_back(i);
        }
    }
    // Nothing to raise, nothing to write: the list is read after every query.
    if (raised.empty()) {
        return;
    }
    // A copy, so that a failed write leaves the box's instance as it was.
    auto updated = std::make_shared<LSResponse>(*properties);
    for (std::size_t i : raised) {
        // Only raised entries change; every other property keeps its status.
        updated->ls[i].status = 1;
    }
    cache.putRecord(key, updated);
}

void DetermineState::updateWohnungenBox()
{
    // Works on the property named by lsNr; without it nothing is updated.
    if (const auto lsNr = pref(PrefKey::lsNr)) {
        updateWohnungenBox(*lsNr);
    }
}

void DetermineState::updateWohnungenBox(const QString& lsNr)
{
    KeyedBox& cache = cacheBox();
    const QString key = flatsKeyPrefix + lsNr;
    const auto flats = cache.getRecord<WohnungResponse>(key);
    if (!flats) {
        return;
    }
    std::vector<QString> meterKeys;
    for (const WohnungModel& flat : flats->wohnung) {
        if (flat.ident) {
            meterKeys.push_back(metersKeyPrefix + *flat.ident);
        }
    }
    cache.preload(metersKeyPrefix, meterKeys);
    std::vector<std::size_t> raised;
    for (std::size_t i = 0; i < flats->wohnung.size(); ++i) {
        const WohnungModel& flat = flats->wohnung[i];
        // A flat without ident has no meter list key and keeps its mark.
        if (!flat.ident) {
            continue;
        }
        const auto meters = cache.getRecord<ZaehlerResponse>(metersKeyPrefix + *flat.ident);
        // A flat without meters is never complete.
        if (meters && !isRead(flat) && !meters->zaehler.empty() &&
            std::all_of(meters->zaehler.begin(), meters->zaehler.end(), isRead<ZaehlerModel>)) {
            raised.push_back(i);
        }
    }
    if (raised.empty()) {
        return;
    }
    // E.g. flat A read, B unread with all meters read, C unread with one unread meter: only B's
    // index was collected, so only B is set to 1.
    auto updated = std::make_shared<WohnungResponse>(*flats);
    for (std::size_t i : raised) {
        updated->wohnung[i].status = 1;
    }
    cache.putRecord(key, updated);
}

void DetermineState::updateZaehlerBox(bool fromReadings)
{
    // zaehlerIdent may be absent; then no meter counts as opened.
    if (const auto wohnungIdent = pref(PrefKey::wohnungIdent)) {
        updateZaehlerBox(*wohnungIdent, pref(PrefKey::zaehlerIdent), fromReadings);
    }
}

void DetermineState::updateZaehlerBox(const QString& wohnungIdent,
                                      const std::optional<QString>& zaehlerIdent, bool fromReadings)
{
    // Taken once, so every meter of the list is measured at the same instant.
    const QDateTime now = m_now();
    KeyedBox& cache = cacheBox();
    const QString key = metersKeyPrefix + wohnungIdent;
    const auto meters = cache.getRecord<ZaehlerResponse>(key);
    if (!meters) {
        return;
    }
    // Readings are looked up only for the opened meter; otherwise readings stays null and is never
    // consulted.
    const auto readings = fromReadings && zaehlerIdent
                              ? cache.getRecord<ZaehlerWertResponse>("zaehlerWert_" + *zaehlerIdent)
                              : nullptr;

    // Changed on a copy, so that a failed write leaves the box's instance as it was.
    auto updated = std::make_shared<ZaehlerResponse>(*meters);
    QHash<QString, int> daysByDate;
    for (ZaehlerModel& meter : updated->zaehler) {
        int days = unreadDays;
        // zaehlerIdent is known to hold a value here, so this matches only a meter whose ident is
        // present and equal.
        if (fromReadings && zaehlerIdent && meter.ident == zaehlerIdent) {
            if (!readings || readings->zwList.empty()) {
                // Its last reading was deleted.
                meter.neu = 0.0;
                meter.datum = noDate;
            } else {
                // The first element is treated as the latest reading.
                const ZaehlerWertModel& latest = readings->zwList.front();
                meter.neu = latest.zWert;
                meter.datum = latest.date;
                days = daysSinceOrUnread(meter, latest.date.value_or(QString()), now, daysByDate);
            }
        } else if (fromReadings) {
            // Keeps the current mark without parsing a date: a read meter gets 0 days and stays 1,
            // an unread one stays 0.
            days = isRead(meter) ? 0 : unreadDays;
        } else if (meter.datum && *meter.datum != noDate) {
            days = daysSinceOrUnread(meter, *meter.datum, now, daysByDate);
        }
        // E.g. a date 5 calendar days before now gives 5 and status 1; 6 days gives 0. A meter
        // with no date or "---" keeps unreadDays and gets 0.
        meter.status = days <= maxReadDays ? 1 : 0;
    }
    // The copy has the original's length, so this compares every meter; when no mark changed
    // nothing is written.
    if (std::equal(updated->zaehler.begin(), updated->zaehler.end(), meters->zaehler.begin(),
                   sameMark)) {
        return;
    }
    cache.putRecord(key, updated);
}

bool DetermineState::hasZWUebernahme(const QString& nr)
{
    const ListBox& box = uebernahmeBox();
    // A linear scan; entries that are not strings never match.
    for (int i = 0; i < box.length(); ++i) {
        const QString* stored = box.getAt(i).as<QString>();
        if (stored && *stored == nr) {
            return true;
        }
    }
    return false;
}

bool DetermineState::checkZWUebernahmeBtn()
{
    const auto lsNr = pref(PrefKey::lsNr);
    return lsNr && hasZWUebernahme(*lsNr);
}

void DetermineState::removeZWUebernahmeLS(const QString& nr)
{
    ListBox& box = uebernahmeBox();
    // Ids and values are captured before any deletion, since deleting shifts the box's positions
    // and length.
    std::vector<std::pair<qint64, StoreValue>> snapshot;
    for (int i = 0; i < box.length(); ++i) {
        snapshot.emplace_back(box.idAt(i), box.getAt(i));
    }
    // Every stored value is logged, matching or not.
    qInfo().noquote() << "Delete";
    for (const auto& [id, value] : snapshot) {
        const QString* stored = value.as<QString>();
        qInfo().noquote() << (stored ? *stored : QString());
        // By id, not by snapshot position: after a deletion the later positions have moved.
        if (stored && *stored == nr) {
            // Every matching entry goes, so duplicates of nr are all removed.
            box.deleteById(id);
        }
    }
}

std::optional<QString> DetermineState::pref(const char* key) const
{
    // Keys are PrefKey constants, converted from Latin-1 on each read.
    return m_prefs.getStringValueSF(QString::fromLatin1(key));
}

KeyedBox& DetermineState::cacheBox()
{
    // Looked up on the store at every call; this object keeps no box.
    return m_store.keyedBox(BoxNames::cacheBoxName);
}

ListBox& DetermineState::uebernahmeBox()
{
    return m_store.listBox(BoxNames::zwUebernahmeBoxName);
}
