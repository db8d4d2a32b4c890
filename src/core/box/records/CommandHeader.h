#pragma once

#include <QString>

// The eight Base64 characters that open every request: the bytes id, 0, 0, 0, id, 0. Six bytes
// encode without padding, so further Base64 text can follow and the whole stays valid Base64.
QString convertIdToHex(quint8 commandId);
