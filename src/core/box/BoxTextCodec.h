#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Strict decoders for what the box sends: anything that is not exactly valid is refused
// rather than repaired, so a damaged answer fails instead of being shown half right.
namespace BoxTextCodec {

// RFC 4648 Base64 with padding; the length must be a multiple of four.
std::optional<QByteArray> decodeBase64(const QByteArray& text);
// UTF-8 without invalid sequences; a byte-order mark is kept as a character.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

} // namespace BoxTextCodec
