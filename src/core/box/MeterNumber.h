#pragma once

#include <QString>

// A scanned code reduced to digits: ASCII letters dropped, then the leading zeros, keeping one
// zero when nothing else is left.
QString removeLeadingZeros(const QString& code);

// Whether `text` is one meter number as the box takes it (BoxLink::meterNumberDigits ASCII
// digits): anything else would reach the box's comma-separated lists as something else.
bool isMeterNumber(const QString& text);
