#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>
#include <optional>

// Reading request bodies and writing answer values with exact JSON types.
namespace JsonFields {

using Json = nlohmann::ordered_json;

// A request body as JSON; null when it is not JSON or nests deeper than maxDepth levels, since
// copies and dumps of a value recurse once per level.
inline constexpr int maxDepth = 64;
Json parseBounded(const QByteArray& body);

std::string utf8(const QString& text);
QString text(const std::string& utf8);

// A string value under `key`; nothing when absent, null or of another type.
std::optional<QString> string(const Json& object, const char* key);
// A property number may reach us as text or as a whole number; both name the same property.
std::optional<QString> stringOrInteger(const Json& object, const char* key);
std::optional<double> number(const Json& object, const char* key);

// Database values: SQL NULL becomes JSON null.
Json textOrNull(const QVariant& value);
Json realOrNull(const QVariant& value);

} // namespace JsonFields
