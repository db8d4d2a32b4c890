#pragma once

#include <QString>

#include <optional>

// What a barcode scanned from a meter means. Two manufacturers print codes that hold the meter
// number among other characters; anything else the user has to compare by eye.
struct ScannedMeterCode
{
    // The meter number to add, with the manufacturer named in the message; absent when the
    // code gives none, and `message` tells the user why.
    std::optional<QString> number;
    QString hersteller;
    QString message;

    // The first rule that fits: ten characters starting with "0" (Qundis), "+" as the ninth of
    // more than ten (Qundis), more than thirty (Techem), "-1" (cancelled), anything else. What
    // a manufacturer's rule takes out must be one meter number as the box takes it
    // (isMeterNumber); otherwise the user compares by eye as for anything else.
    static ScannedMeterCode interpret(const QString& code);
};
