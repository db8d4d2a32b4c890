#include "box/MeterNumber.h"

QString removeLeadingZeros(const QString& code)
{
    QString digits;
    for (const QChar c : code) {
        const bool asciiLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!asciiLetter) {
            digits.append(c);
        }
    }
    qsizetype zeros = 0;
    while (zeros + 1 < digits.size() && digits.at(zeros) == u'0') {
        ++zeros;
    }
    return digits.mid(zeros);
}
