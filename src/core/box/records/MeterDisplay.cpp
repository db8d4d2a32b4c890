/*
 * Maps raw box values to display values, replacing what the box marks as missing with nothing or
 * with "unbekannt".
 */
#include "box/records/MeterDisplay.h"

#include "box/records/MeterTypeTable.h"

namespace MeterDisplay {

namespace {
constexpr qint64 lowestLevel = -128;
constexpr qint64 highestLevel = 126;
} // namespace

std::optional<qint64> signalLevel(const std::optional<qint64>& rssi)
{
    // Both bounds are inclusive: -128 and 126 are kept, while 127 and values outside a signed byte
    // give nothing.
    if (!rssi || *rssi < lowestLevel || *rssi > highestLevel) {
        return std::nullopt;
    }
    return rssi;
}

QString typeName(const QString& code)
{
    const QString longName = shortTypToLongTyp(code);
    // A known code gives its long name, so "50" gives "Rauchmelder"; an unlisted non-empty code
    // such as "04" shows as itself.
    if (!longName.isEmpty()) {
        return longName;
    }
    return code.isEmpty() ? QString::fromLatin1(unknown) : code;
}

bool namesManufacturer(const std::optional<QString>& name)
{
    // An absent optional counts the same as "@@@" or empty text.
    return name && !name->isEmpty() && *name != QStringLiteral("@@@");
}

QString manufacturerName(const QString& name)
{
    return namesManufacturer(name) ? name : QString::fromLatin1(unknown);
}

} // namespace MeterDisplay
