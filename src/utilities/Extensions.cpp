/*
 * Provides decimal rounding and the two window button colour sets.
 */
#include "Extensions.h"

#include "utilities/AppColors.h"

#include <cmath>

double toPrecision(double value, int decimals)
{
    // Rounds half away from zero at the given decimal place. Example: toPrecision(1.25, 1) scales
    // to 12.5, rounds to 13 and divides back to 1.3.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

WindowButtonColors buttonColors()
{
    // Values follow WindowButtonColors' member order: normal, mouseOver, mouseDown, then the three
    // icon colours.
    return {Qt::transparent,
            QColor::fromRgba(0xFFF6A00C),
            QColor::fromRgba(0xFF805306),
            QColor::fromRgba(AppColors::yellowColor),
            QColor::fromRgba(0xFF805306),
            QColor::fromRgba(0xFFFFD500)};
}

WindowButtonColors closeButtonColors()
{
    return {Qt::transparent,
            QColor::fromRgba(0xFFD32F2F),
            QColor::fromRgba(0xFFB71C1C),
            QColor::fromRgba(AppColors::yellowColor),
            Qt::white,
            QColor()};
}
