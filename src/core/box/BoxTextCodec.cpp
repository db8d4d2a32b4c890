/*
 * Decodes box text strictly and refuses instead of repairing: Base64 whose length is not a
 * multiple of four or that holds any decoding error, and bytes that are not valid UTF-8, both give
 * nothing.
 */
#include "box/BoxTextCodec.h"

#include <QStringDecoder>

namespace BoxTextCodec {

std::optional<QByteArray> decodeBase64(const QByteArray& text)
{
    // Qt accepts a missing padding; the box link does not.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        return std::nullopt;
    }
    return std::move(result.decoded);
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    // Stateless keeps nothing between calls, so a sequence cut at the end counts as an error of
    // this call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace BoxTextCodec
