#include "QrImageDecoder.h"

#include <QImage>

#include <ZXing/ReadBarcode.h>

std::optional<QString> decodeQrCode(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
    const auto result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid()) {
        return std::nullopt;
    }
    return QString::fromStdString(result.text());
}
