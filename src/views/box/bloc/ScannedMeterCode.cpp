/*
 * Turns a scanned code into a meter number with its manufacturer, or into a message for the user,
 * trying the header's rules in order.
 */
#include "views/box/bloc/ScannedMeterCode.h"

#include "box/MeterNumber.h"

namespace {

// A manufacturer's number only where it is one the box takes.
std::optional<QString> meterNumber(const QString& candidate)
{
    return isMeterNumber(candidate) ? std::optional(candidate) : std::nullopt;
}

} // namespace

ScannedMeterCode ScannedMeterCode::interpret(const QString& code)
{
    const QString qundis = QStringLiteral("Qundis");
    std::optional<QString> number;
    QString hersteller;
    if (code.size() == 10 && code.startsWith(QLatin1Char('0'))) {
        // After removeLeadingZeros, chopped(1) drops the code's last character before the number
        // is checked.
        number = meterNumber(removeLeadingZeros(code).chopped(1));
        hersteller = qundis;
    } else if (code.size() > 10 && code.at(8) == QLatin1Char('+')) {
        number = meterNumber(code.left(8));
        hersteller = qundis;
    } else if (code.size() > 30) {
        // Eight characters starting at index 6, the code's seventh character.
        number = meterNumber(code.mid(6, 8));
        hersteller = QStringLiteral("Techem");
    } else if (code == QStringLiteral("-1")) {
        // Cancelling gives no manufacturer and its own message, not the compare-by-eye text.
        return {std::nullopt, {}, QStringLiteral("Zähler scannen abgebrochen.")};
    }
    if (number) {
        return {number, hersteller, {}};
    }
    // Reached for unmatched codes and for rules whose extracted text isMeterNumber rejects.
    return {std::nullopt,
            {},
            QStringLiteral("Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan ") +
                code + QStringLiteral(" übereinstimmt.")};
}
