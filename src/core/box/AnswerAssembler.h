#pragma once

#include <QByteArray>
#include <QString>

// Builds one answer from successive reads of the characteristic: "#" (the request's end mark
// still in place) is skipped, a Base64 chunk is appended, and the single byte 0 ends the answer
// with one blank. The end is the byte itself, not the text so far, so a chunk that happens to
// decode to a single blank does not cut the answer short. The bytes become text only once the
// answer is complete: the box cuts its chunks by length, so a character may span two reads.
class AnswerAssembler
{
public:
    // `maxBytes`: the most decoded answer bytes taken; a box that sends more is not answering.
    explicit AnswerAssembler(qsizetype maxBytes);

    // Answers an error text when the value is none of the three, when it would make the answer
    // longer than the limit, or when the completed answer is not UTF-8; the answer is then
    // unusable.
    QString feed(const QByteArray& value);

    bool isComplete() const { return m_complete; }
    // The answer went past the limit: reading on cannot make it usable.
    bool isTooLong() const { return m_tooLong; }
    // Empty until complete.
    const QString& answer() const { return m_answer; }

private:
    qsizetype m_maxBytes;
    QByteArray m_bytes;
    QString m_answer;
    bool m_complete = false;
    bool m_tooLong = false;
};
