#pragma once

#include <QString>

#include <optional>

// How the box screens name what the box reports about its meters, so that a value the box
// marks as missing never shows as if it were one.
namespace MeterDisplay {

// Shown where the box could not tell a manufacturer or a type.
inline constexpr const char* unknown = "unbekannt";

// The level the radio measured; nothing when the box sent none or one outside what its radio
// reports: a signed byte up to 126, since 127 is the radio's "not available".
std::optional<qint64> signalLevel(const std::optional<qint64>& rssi);

// The long name of a type code; the code itself where it has none; "unbekannt" without a code.
QString typeName(const QString& code);

// Whether the box told the manufacturer: "@@@" and an empty name mean it could not.
bool namesManufacturer(const std::optional<QString>& name);
// The manufacturer's name, or "unbekannt" where the box could not tell it.
QString manufacturerName(const QString& name);

} // namespace MeterDisplay
