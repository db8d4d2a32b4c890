/*
 * Builds the questions asked before a reading is saved, from the meter's known readings. Readings
 * are reduced to dated, non-negative values sorted oldest first. forSave then checks, in order,
 * for a reading on the same day, a value lower than the newest earlier reading, and a daily
 * consumption far above the meter's usual. A lower value returns at once, so it is never also
 * questioned as unusual consumption.
 */
#include "SaveConcerns.h"

#include "views/zaehler/model/ReadingFormat.h"

#include <algorithm>

namespace {
struct DatedReading
{
    QDate date;
    double value;
};

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString valueText(double value)
{
    return ReadingFormat::meterValueText(value, false);
}

// Oldest first.
std::vector<DatedReading> datedReadings(const std::vector<ZaehlerWertModel>& readings)
{
    std::vector<DatedReading> dated;
    for (const auto& reading : readings) {
        if (!reading.date || !reading.zWert || *reading.zWert < 0) {
            continue;
        }
        const QDate date = QDate::fromString(*reading.date, QStringLiteral("dd.MM.yyyy"));
        if (date.isValid()) {
            dated.push_back({date, *reading.zWert});
        }
    }
    // stable_sort keeps readings with the same date in their given order, so find_if below reports
    // the first one given for that day.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    return dated;
}

double perDay(const DatedReading& from, const DatedReading& to)
{
    // For example, 100 and then 130 ten days later gives 3 per day.
    return (to.value - from.value) / double(from.date.daysTo(to.date));
}
} // namespace

std::vector<SaveConcern> SaveConcerns::forSave(const std::vector<ZaehlerWertModel>& readings,
                                               const QDate& date, double value)
{
    std::vector<SaveConcern> concerns;
    const auto dated = datedReadings(readings);
    const auto sameDay = std::find_if(dated.begin(), dated.end(),
                                      [&](const auto& reading) { return reading.date == date; });
    if (sameDay != dated.end()) {
        concerns.push_back({SaveConcern::Kind::SameDate,
                            QStringLiteral("Für den %1 gibt es schon den Wert %2. Ersetzen?")
                                .arg(dateText(date), valueText(sameDay->value)),
                            QStringLiteral("Ersetzen")});
    }
    // Only readings strictly before the pressed date count, so a same-day reading never becomes
    // the last one, and the day count in perDay(last, pressed) is at least 1.
    std::vector<DatedReading> earlier;
    std::copy_if(dated.begin(), dated.end(), std::back_inserter(earlier),
                 [&](const auto& reading) { return reading.date < date; });
    if (earlier.empty()) {
        return concerns;
    }
    const DatedReading& last = earlier.back();
    const DatedReading pressed{date, value};
    if (value < last.value) {
        concerns.push_back(
            {SaveConcern::Kind::Lower,
             QStringLiteral("Der Wert ist kleiner als der letzte Wert: %1 am %2, zuletzt %3 am "
                            "%4. Bei einem Zählertausch oder Überlauf ist das richtig.")
                 .arg(valueText(value), dateText(date), valueText(last.value), dateText(last.date)),
             QStringLiteral("Trotzdem speichern")});
        return concerns;
    }
    // With readingsForUsual at 3, two earlier readings are not enough to judge consumption.
    if (int(earlier.size()) < readingsForUsual) {
        return concerns;
    }
    // For example, earlier readings of 100, 130 and 160 ten days apart give a usual of 3 per day.
    // Pressing 500 ten days after 160 gives 34 per day, which is above 30 and is asked about.
    const double usual = perDay(earlier.front(), last);
    const double now = perDay(last, pressed);
    // A meter that used nothing so far has no usual to compare with.
    if (usual > 0 && now > unusualFactor * usual) {
        concerns.push_back(
            {SaveConcern::Kind::UnusualConsumption,
             QStringLiteral("Der Verbrauch seit dem letzten Wert (%1 am %2) beträgt %3 pro Tag, "
                            "üblich sind %4 pro Tag. Ist der Wert richtig?")
                 .arg(valueText(last.value), dateText(last.date), valueText(now), valueText(usual)),
             QStringLiteral("Trotzdem speichern")});
    }
    return concerns;
}
