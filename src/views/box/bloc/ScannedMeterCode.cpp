#include "views/box/bloc/ScannedMeterCode.h"

#include "box/MeterNumber.h"

ScannedMeterCode ScannedMeterCode::interpret(const QString& code)
{
    const QString qundis = QStringLiteral("Qundis");
    if (code.size() == 10 && code.startsWith(QLatin1Char('0'))) {
        return {removeLeadingZeros(code).chopped(1), qundis, {}};
    }
    if (code.size() > 10 && code.at(8) == QLatin1Char('+')) {
        return {code.left(8), qundis, {}};
    }
    if (code.size() > 30) {
        return {code.mid(6, 8), QStringLiteral("Techem"), {}};
    }
    if (code == QStringLiteral("-1")) {
        return {std::nullopt, {}, QStringLiteral("Zähler scannen abgebrochen.")};
    }
    return {std::nullopt,
            {},
            QStringLiteral("Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan ") +
                code + QStringLiteral(" übereinstimmt.")};
}
