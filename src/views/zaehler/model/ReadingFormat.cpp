/*
 * Turns meter values into the texts shown in the lists and on the reading screen, with "," as the
 * decimal separator.
 */
#include "ReadingFormat.h"

#include <QLocale>

#include <cmath>

namespace ReadingFormat {

double toPrecision(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Example: 1234.56789 with 3 decimals scales to 1234567.89, rounds to 1234568 and divides back
    // to 1234.568.
    return std::round(value * scale) / scale;
}

QString doubleText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Whole values below 1e21 in size are printed without an exponent and get ".0" appended; all
    // other values use their shortest digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    }
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString meterValueText(std::optional<double> value, bool propertyMeter)
{
    if (!value) {
        return QStringLiteral("---");
    }
    const double shown = propertyMeter ? *value : toPrecision(*value, 3);
    return doubleText(shown).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString orDashes(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("---");
}

} // namespace ReadingFormat
