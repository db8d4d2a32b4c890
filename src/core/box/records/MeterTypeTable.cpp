/*
 * Two lookup tables keyed by the two-digit type code: long names, and ARGB chart colours. Each is
 * built once, on its first call, as a function-local static.
 */
#include "box/records/MeterTypeTable.h"

#include <QHash>

QString shortTypToLongTyp(const QString& code)
{
    // For codes outside the table, such as "04", value() gives an empty string.
    static const QHash<QString, QString> texts{
        {QStringLiteral("00"), QStringLiteral("Wartend")},
        {QStringLiteral("01"), QStringLiteral("WWZ")},
        {QStringLiteral("02"), QStringLiteral("KWZ")},
        {QStringLiteral("10"), QStringLiteral("WMZ (KWh)")},
        {QStringLiteral("11"), QStringLiteral("WMZ (MWh)")},
        {QStringLiteral("20"), QStringLiteral("HKV-E-E")},
        {QStringLiteral("21"), QStringLiteral("HKV-E-E-R")},
        {QStringLiteral("22"), QStringLiteral("HKV-E-P")},
        {QStringLiteral("23"), QStringLiteral("HKV-E-P-R")},
        {QStringLiteral("50"), QStringLiteral("Rauchmelder")},
    };
    return texts.value(code);
}

quint32 getColor(const QString& code)
{
    // The tables have different keys: "04" and "05" have a colour but no long name, and "50" has a
    // long name but no colour, so it is drawn white.
    static const QHash<QString, quint32> colors{
        {QStringLiteral("00"), 0xFFBDBDBD}, {QStringLiteral("01"), 0xFFEF9A9A},
        {QStringLiteral("02"), 0xFFEF5350}, {QStringLiteral("04"), 0xFF90CAF9},
        {QStringLiteral("05"), 0xFF9C27B0}, {QStringLiteral("10"), 0xFFFF5722},
        {QStringLiteral("11"), 0xFFFF6E40}, {QStringLiteral("20"), 0xFFFFF59D},
        {QStringLiteral("21"), 0xFFFFFF00}, {QStringLiteral("22"), 0xFFF9A825},
        {QStringLiteral("23"), 0xFFCE93D8},
    };
    // The top byte FF keeps every colour opaque, the white default included.
    return colors.value(code, 0xFFFFFFFF);
}
