/*
 * Turns the raw bytes of the count command's answer into display text. It first requires the bytes
 * to be UTF-8, then maps the three single-byte marks to "-1". Anything else is Base64-decoded, and
 * its one byte is answered as an unsigned decimal number.
 */
#include "box/CountAnswer.h"

#include "box/BoxConstants.h"
#include "box/BoxTextCodec.h"

Result<QString> singleBLECallResult(const QByteArray& bytes)
{
    using Result = Result<QString>;
    if (!BoxTextCodec::decodeUtf8(bytes)) {
        return Result::failure(QStringLiteral("count answer is not UTF-8"));
    }
    if (bytes.size() == 1 &&
        (bytes.front() == BoxLink::endMark || bytes.front() == BoxLink::noCount ||
         bytes.front() == BoxLink::answerEnd)) {
        return Result::success(QStringLiteral("-1"));
    }
    const auto decoded = BoxTextCodec::decodeBase64(bytes);
    if (!decoded) {
        return Result::failure(QStringLiteral("count answer is not Base64"));
    }
    if (decoded->isEmpty()) {
        return Result::failure(QStringLiteral("count answer is empty"));
    }
    // The count is one byte; a longer one would be a count we cannot show, not its first byte.
    if (decoded->size() > 1) {
        return Result::failure(QStringLiteral("count answer is longer than one byte"));
    }
    // Read as quint8, so a byte above 127 shows as 200 rather than -56.
    return Result::success(QString::number(static_cast<quint8>(decoded->front())));
}
