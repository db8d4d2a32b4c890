#pragma once

#include <QString>

#include <optional>

class QImage;

// Finds the first QR code in a picture.
std::optional<QString> decodeQrCode(const QImage& image);
