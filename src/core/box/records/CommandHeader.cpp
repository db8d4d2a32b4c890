/*
 * Encodes a command id into the six-byte request header as Base64; id 24 gives the bytes
 * 24,0,0,0,24,0.
 */
#include "box/records/CommandHeader.h"

#include <QByteArray>

QString convertIdToHex(quint8 commandId)
{
    const char id = static_cast<char>(commandId);
    const char header[] = {id, 0, 0, 0, id, 0};
    // sizeof header is 6, because the brace list adds no terminating zero.
    return QString::fromLatin1(QByteArray(header, sizeof header).toBase64());
}
