#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A reading date text that is not a valid "dd.MM.yyyy" date.
class DateParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The date of a "dd.MM.yyyy" text; throws DateParseError for anything else.
QDate parseReadingDate(const QString& text);

// Whole calendar days from `from` to `to` in the device's time zone, negative when `from` is
// later. Days of 23 or 25 hours at daylight-saving changes count as one day.
int daysBetween(const QDateTime& from, const QDateTime& to);
