/*
 * Converts a picture to 8-bit grey and hands it to ZXing, limited either to QR codes or open to
 * every format.
 */
#include "QrImageDecoder.h"

#include <QImage>

#include <ZXing/ReadBarcode.h>

namespace {
std::optional<QString> decode(const QImage& image, ZXing::BarcodeFormats formats)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // QImage rows can be padded, so the real stride from bytesPerLine is passed rather than the
    // width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(formats));
    if (!result.isValid()) {
        return std::nullopt;
    }
    return QString::fromStdString(result.text());
}
} // namespace

std::optional<QString> decodeQrCode(const QImage& image)
{
    return decode(image, ZXing::BarcodeFormat::QRCode);
}

std::optional<QString> decodeAnyBarcode(const QImage& image)
{
    return decode(image, ZXing::BarcodeFormat::Any);
}
