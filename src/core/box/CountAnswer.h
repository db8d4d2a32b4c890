#pragma once

#include "system/BleTypes.h"

#include <QByteArray>
#include <QString>

// The count command's answer: the one byte of its Base64 text in decimal, or "-1" when the
// box has no count ("#", the single byte 1 or the single byte 0). Text that is neither, and a
// count of more than one byte, fails.
Result<QString> singleBLECallResult(const QByteArray& bytes);
