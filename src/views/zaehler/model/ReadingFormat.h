#pragma once

#include <QString>

#include <optional>

// Texts of meter values as the meter list and the reading screen show them.
namespace ReadingFormat {

// The value rounded to the given number of decimals, halves away from zero. The scaled value
// is formed in binary floating point first, as the stored readings were.
double toPrecision(double value, int decimals);
// A real in its shortest round-trip digits, and
// ".0" for whole numbers (12 -> "12.0").
QString doubleText(double value);
// Flat meters and reading rows: rounded to 3 decimals, "." replaced by "," (1234.56789 ->
// "1234,568"). Property meters (propertyMeter true): the value in full (-> "1234,56789").
// An absent value gives "---".
QString meterValueText(std::optional<double> value, bool propertyMeter);
// "---" for an absent or empty text.
QString orDashes(const std::optional<QString>& text);

} // namespace ReadingFormat
