/*
 * Collects the Base64 chunks of one answer as bytes, capped at m_maxBytes, and turns them into
 * text with one trailing blank when the end byte arrives.
 */
#include "box/AnswerAssembler.h"

#include "box/BoxConstants.h"
#include "box/BoxTextCodec.h"

AnswerAssembler::AnswerAssembler(qsizetype maxBytes) : m_maxBytes(maxBytes) {}

QString AnswerAssembler::feed(const QByteArray& value)
{
    if (value.size() == 1 && value.front() == BoxLink::endMark) {
        return {};
    }
    if (value.size() == 1 && value.front() == BoxLink::answerEnd) {
        const auto text = BoxTextCodec::decodeUtf8(m_bytes);
        if (!text) {
            return QStringLiteral("answer is not UTF-8");
        }
        m_answer = *text + QLatin1Char(' ');
        m_bytes.clear();
        m_complete = true;
        return {};
    }
    const auto bytes = BoxTextCodec::decodeBase64(value);
    if (!bytes) {
        return QStringLiteral("answer chunk is not Base64");
    }
    // Compared against the room left, so size plus chunk cannot overflow; with a limit of 10 and 8
    // bytes held, at most 2 more are taken.
    if (bytes->size() > m_maxBytes - m_bytes.size()) {
        m_tooLong = true;
        m_bytes.clear();
        return QStringLiteral("answer longer than %1 bytes").arg(m_maxBytes);
    }
    m_bytes.append(*bytes);
    return {};
}
