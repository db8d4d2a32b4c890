#pragma once

#include <QString>
#include <QStringList>

// The request direction: header and input as one Base64 text, cut into chunks for the writes.
QString inputFormatieren(const QString& input); // Base64 of the input's UTF-8; "" stays ""
QStringList splitStringByLength(const QString& text, qsizetype length);
// The chunks of one request: header of the id, then the input, in pieces of maxMTU characters.
QStringList requestChunks(quint8 commandId, const QString& input);
