/*
 * Builds the two fixed colour sets for the window's own buttons. Both rest on a transparent
 * background and share the yellow icon colour.
 */
#include "WindowButtonColors.h"

#include "theme/AppColors.h"

WindowButtonColors buttonColors()
{
    // Values follow the member order: normal, mouseOver, mouseDown, then the three icon colours.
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

#include "moc_WindowButtonColors.cpp"
