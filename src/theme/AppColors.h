#pragma once

#include <QRgb>

// Every colour of the application (ARGB). Screens reach them through AppPalette, the window
// buttons through their colour sets; nothing else spells a colour.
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

// Message kinds and destructive actions.
inline constexpr QRgb errorRed = 0xFFEF5350;
inline constexpr QRgb successGreen = 0xFF81C784;
inline constexpr QRgb infoBlue = 0xFF64B5F6;
inline constexpr QRgb deleteRed = 0xFFFF0000;

// Lines, hints and the dark search field.
inline constexpr QRgb borderGrey = 0xFF9E9E9E;
inline constexpr QRgb hintGrey = 0xFF808080;
inline constexpr QRgb darkFieldGrey = 0xFF424242;

// The tints of the file kinds the upload shows.
inline constexpr QRgb pdfRed = 0xFFD32F2F;
inline constexpr QRgb xmlOrange = 0xFFF57C00;
inline constexpr QRgb csvGreen = 0xFF388E3C;
inline constexpr QRgb imageBlue = 0xFF1976D2;
inline constexpr QRgb videoPurple = 0xFF7B1FA2;

// The box screens.
inline constexpr QRgb boxTabOrange = 0xFFFFAB40;
inline constexpr QRgb boxAdapterOffGrey = 0xFF424242;
inline constexpr QRgb boxConnectedGreen = 0xFFC8E6C9;
inline constexpr QRgb boxStopRed = 0xFFF44336;
inline constexpr QRgb boxDarkHintGrey = 0xFF757575;
} // namespace AppColors
