/*
 * Normalises scanned codes and checks whether a text has the exact shape of a meter number.
 */
#include "box/MeterNumber.h"

#include "box/BoxConstants.h"

#include <algorithm>

QString removeLeadingZeros(const QString& code)
{
    QString digits;
    for (const QChar c : code) {
        // Only ASCII letters are dropped; other characters, such as spaces or dashes, stay in the
        // result.
        const bool asciiLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!asciiLetter) {
            digits.append(c);
        }
    }
    qsizetype zeros = 0;
    // The bound zeros + 1 < size keeps the last character, so "000" becomes "0" and "A0012"
    // becomes "12".
    while (zeros + 1 < digits.size() && digits.at(zeros) == u'0') {
        ++zeros;
    }
    return digits.mid(zeros);
}

bool isMeterNumber(const QString& text)
{
    return text.size() == BoxLink::meterNumberDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
