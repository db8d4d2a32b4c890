/*
 * Simulates the box's end of the command characteristic. Writes pile up in m_request until a lone
 * end mark arrives; takeRequest then checks the Base64 frame, logs the command id and queues the
 * answer values in m_answer. Each read pops the next value, and once the queue is empty it repeats
 * the last value. The queue holds any busy end marks first, then Base64 chunks of the answer text,
 * then one zero byte. Faults set on the link alter the queued values or make a read drop the link.
 */
#include "SimulatedBoxLink.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

// A write of just this byte ends a request, and reads of it show the box still working.
constexpr char endMark = '#';
// The command whose answer is the raw scan-count byte, not text.
constexpr quint8 countCommand = 30;

// The length of the longest piece of `bytes` from `from`, at most `limit`, that ends on a character
// boundary, so that every chunk decodes to UTF-8 text on its own.
qsizetype boundaryWithin(const QByteArray& bytes, qsizetype from, qsizetype limit)
{
    // Steps back while the byte at end is a UTF-8 continuation byte, so a chunk never ends inside
    // a character; for 61 C3 BC with from 0 and limit 2, end moves from 2 to 1 and the length is
    // 1. It returns 0 when the character at from is longer than limit.
    qsizetype end = std::min(from + limit, bytes.size());
    while (end < bytes.size() && end > from && (static_cast<uchar>(bytes.at(end)) & 0xC0) == 0x80) {
        --end;
    }
    return end - from;
}

} // namespace

// The logged writes let tests check the frame, and the value is what reads return until an answer
// is queued.
void SimulatedBoxLink::write(const QByteArray& value)
{
    m_writes.append(value);
    m_value = value;
    if (value.size() == 1 && value.front() == endMark) {
        takeRequest();
    } else {
        m_request.append(value);
    }
}

// m_value is kept, so a read after reset repeats the last value seen.
void SimulatedBoxLink::reset()
{
    m_request.clear();
    m_answer.clear();
}

void SimulatedBoxLink::takeRequest()
{
    // Emptying m_request first means the next request starts clean even when this one is rejected.
    const QByteArray request = std::exchange(m_request, {});
    const auto decoded =
        QByteArray::fromBase64Encoding(request, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray bytes = decoded.decoded;
    // A frame has at least six bytes: the command id at index 0 and again at index 4, zeros at 1,
    // 2, 3 and 5, then UTF-8 input from index 6.
    const bool headerOk = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok &&
                          bytes.size() >= 6 && bytes.at(0) == bytes.at(4) && bytes.at(1) == 0 &&
                          bytes.at(2) == 0 && bytes.at(3) == 0 && bytes.at(5) == 0;
    // A new request discards any answer left unread; with setBusyReads(2), the first two reads
    // return end marks.
    m_answer.clear();
    m_chunksRead = 0;
    for (int i = 0; i < m_busyReads; ++i) {
        m_answer.push_back(QByteArray(1, endMark));
    }
    if (!headerOk) {
        // -1 stands for a frame that failed the check.
        m_commands.append(-1);
        lineUpAnswer(QStringLiteral("NOK: invalid frame"));
        return;
    }
    const auto commandId = static_cast<quint8>(bytes.at(0));
    m_commands.append(commandId);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString input = utf8.decode(bytes.mid(6));
    // The count answer is one value with no end byte after it.
    if (commandId == countCommand) {
        m_answer.push_back(QByteArray(1, static_cast<char>(m_box.scanCount())).toBase64());
        return;
    }
    lineUpAnswer(m_box.answer(commandId, input));
}

void SimulatedBoxLink::lineUpAnswer(const QString& text)
{
    const QList<QByteArray> chunks =
        answerChunks(m_fault == BoxFault::InvalidJson ? QStringLiteral("[{\"S\": \"4010") : text);
    for (const QByteArray& chunk : chunks) {
        m_answer.push_back(chunk);
    }
    m_answer.push_back(QByteArray(1, '\0'));
}

QList<QByteArray> SimulatedBoxLink::answerChunks(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    QList<QByteArray> chunks;
    for (qsizetype from = 0; from < bytes.size();) {
        // At least one byte per chunk keeps the loop moving; with m_chunkBytes 2, "aü" becomes the
        // chunks for "a" and "ü". Empty text gives no chunks, so the answer is only the end byte.
        const qsizetype length = std::max<qsizetype>(1, boundaryWithin(bytes, from, m_chunkBytes));
        chunks.append(bytes.mid(from, length).toBase64());
        from += length;
    }
    // Only the first chunk is replaced, so the later chunks still decode.
    if (!chunks.isEmpty() && m_fault == BoxFault::InvalidBase64) {
        chunks.front() = QByteArrayLiteral("Zm9v!!==");
    }
    if (!chunks.isEmpty() && m_fault == BoxFault::InvalidUtf8) {
        chunks.front() = QByteArrayLiteral("\xC3\x28").toBase64();
    }
    return chunks;
}

SimulatedBoxLink::ReadOutcome SimulatedBoxLink::read()
{
    if (m_fault == BoxFault::EndlessEndMark) {
        return {QByteArray(1, endMark)};
    }
    // The link drops only after a chunk has been read, or at once for a count answer, which clears
    // the pending state.
    if (m_fault == BoxFault::DisconnectMidAnswer && (m_chunksRead > 0 || !m_answer.empty())) {
        // Drops on the read after the first chunk, or at once for the one-value count answer.
        const bool firstChunkRead = m_chunksRead > 0;
        const bool countAnswer = !m_commands.isEmpty() && m_commands.back() == countCommand;
        if (firstChunkRead || countAnswer) {
            reset();
            return {{}, true};
        }
    }
    if (!m_answer.empty()) {
        m_value = m_answer.front();
        m_answer.pop_front();
        // The end mark and the zero byte are not counted as chunks.
        const bool chunk = m_value != QByteArray(1, endMark) && m_value != QByteArray(1, '\0');
        if (chunk) {
            ++m_chunksRead;
        }
    }
    return {m_value};
}
