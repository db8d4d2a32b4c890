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
    // Answers an error text when the value is none of the three, or when the completed answer
    // is not UTF-8; the answer is then unusable.
    QString feed(const QByteArray& value);

    bool isComplete() const { return m_complete; }
    // Empty until complete.
    const QString& answer() const { return m_answer; }

private:
    QByteArray m_bytes;
    QString m_answer;
    bool m_complete = false;
};
