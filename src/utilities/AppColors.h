#pragma once

#include <QRgb>

// Colours that carry a meaning across screens (ARGB).
namespace AppColors {
inline constexpr QRgb yellowColor = 0xFFF7BC5B;
inline constexpr QRgb greenColor = 0xFF5CB85C;
inline constexpr QRgb blackColor = 0xFF000000;
inline constexpr QRgb darkColor = 0xFF242424;
inline constexpr QRgb whiteColor = 0xFFFFFFFF;
// Alpha 0xFA on purpose: a faint see-through grey.
inline constexpr QRgb greyColor = 0xFAFAFAFA;
inline constexpr QRgb stateColorGreen = 0xFFC8E6C9;
inline constexpr QRgb primaryBlue = 0xFF2196F3;
} // namespace AppColors
