#pragma once

#include <QString>

// What the user reads when a box command ended without its answer.
namespace BoxFailureTexts {

// The silence limit or the command limit passed.
inline QString noAnswer()
{
    return QStringLiteral("Die Box hat nicht rechtzeitig geantwortet. Bitte versuchen Sie es "
                          "erneut.");
}

// The answer grew past BoxLink::maxAnswerBytes.
inline QString tooLong()
{
    return QStringLiteral("Die Antwort der Box ist zu lang und wurde verworfen.");
}

// Read failures, and answers that are cut or do not fit their records.
inline QString damaged()
{
    return QStringLiteral("Die Antwort der Box war unvollständig oder fehlerhaft und wurde "
                          "verworfen.");
}

} // namespace BoxFailureTexts
