#include "ReadingDate.h"

#include <cmath>

QDate parseReadingDate(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid()) {
        throw DateParseError("Cannot parse \"" + text.toStdString() + "\" as dd.MM.yyyy");
    }
    return date;
}

int daysBetween(const QDateTime& from, const QDateTime& to)
{
    // startOfDay, not 00:00: where a daylight-saving change skips midnight, 00:00 is no valid
    // local time and would make the difference zero.
    const QDateTime fromDay = from.toLocalTime().date().startOfDay();
    const QDateTime toDay = to.toLocalTime().date().startOfDay();
    const qint64 hours = fromDay.msecsTo(toDay) / (3600 * 1000);
    return int(std::lround(double(hours) / 24.0));
}
