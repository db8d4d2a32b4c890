#pragma once

#include <QString>

// A scanned code reduced to digits: ASCII letters dropped, then the leading zeros, keeping one
// zero when nothing else is left.
QString removeLeadingZeros(const QString& code);
