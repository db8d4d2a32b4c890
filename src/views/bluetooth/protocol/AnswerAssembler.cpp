/*
 * Takes one read value and returns an empty text when it was accepted, or a text naming why the
 * chunk was rejected.
 */
#include "views/bluetooth/protocol/AnswerAssembler.h"

#include "views/bluetooth/protocol/BoxConstants.h"
#include "views/bluetooth/protocol/BoxTextCodec.h"

QString AnswerAssembler::feed(const QByteArray& value)
{
    // The marks are checked before decoding, so a single mark byte is never treated as a Base64
    // chunk.
    if (value.size() == 1 && value.front() == BoxLink::endMark) {
        return {};
    }
    if (value.size() == 1 && value.front() == BoxLink::answerEnd) {
        m_answer.append(QLatin1Char(' '));
        m_complete = true;
        return {};
    }
    const auto bytes = BoxTextCodec::decodeBase64(value);
    if (!bytes) {
        return QStringLiteral("answer chunk is not Base64");
    }
    const auto text = BoxTextCodec::decodeUtf8(*bytes);
    if (!text) {
        return QStringLiteral("answer chunk is not UTF-8");
    }
    m_answer.append(*text);
    return {};
}
