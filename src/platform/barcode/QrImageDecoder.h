#pragma once

#include <QString>

#include <optional>

class QImage;

// Finds the first QR code in a picture.
std::optional<QString> decodeQrCode(const QImage& image);
// Finds the first code of any format in a picture: meters carry linear barcodes as well.
std::optional<QString> decodeAnyBarcode(const QImage& image);
