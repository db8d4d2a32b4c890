#pragma once

#include <QByteArray>
#include <QString>

// Builds one answer from successive reads of the characteristic: "#" (the request's end mark
// still in place) is skipped, a Base64 chunk of UTF-8 text is appended, and the single byte 0
// ends the answer with one blank. The end is the byte itself, not the text so far, so a chunk
// that happens to decode to a single blank does not cut the answer short.
class AnswerAssembler
{
public:
    // Answers an error text when the value is none of the three; the answer is then unusable.
    QString feed(const QByteArray& value);

    bool isComplete() const { return m_complete; }
    const QString& answer() const { return m_answer; }

private:
    QString m_answer;
    bool m_complete = false;
};
