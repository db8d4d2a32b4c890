/*
 * Tests one date against the window; only a DateParseError counts as not read.
 */
#include "ReadWindow.h"

#include "common/ReadingDate.h"

bool readWithinWindow(const QString& lastReading, const QDateTime& now)
{
    try {
        return daysBetween(parseReadingDate(lastReading).startOfDay(), now) <= maxReadDays;
    } catch (const DateParseError&) {
        return false;
    }
}
