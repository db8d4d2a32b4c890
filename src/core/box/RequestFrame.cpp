/*
 * Builds the text of a request as the Base64 command header followed by the Base64 of the input,
 * cut into pieces of fixed length.
 */
#include "box/RequestFrame.h"

#include "box/BoxConstants.h"
#include "box/records/CommandHeader.h"

QString inputFormatieren(const QString& input)
{
    return QString::fromLatin1(input.toUtf8().toBase64());
}

QStringList splitStringByLength(const QString& text, qsizetype length)
{
    QStringList chunks;
    // The last chunk may be shorter, and empty text gives no chunks; 20 characters with length 8
    // give 8, 8 and 4.
    for (qsizetype start = 0; start < text.size(); start += length) {
        chunks.append(text.mid(start, length));
    }
    return chunks;
}

QStringList requestChunks(quint8 commandId, const QString& input)
{
    return splitStringByLength(convertIdToHex(commandId) + inputFormatieren(input),
                               BoxLink::maxMTU);
}
