#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// Strict readers for the box's JSON answers. A JSON integer and a JSON real are different
// types here, object key order is kept, and every mismatch throws BoxRecordError.
namespace BoxJson {

using Json = nlohmann::ordered_json;

Json parse(const QString& text);
const Json& requireArray(const Json& value);
const Json& requireObject(const Json& value);

// Absent keys and null give nothing; any other type than the one asked for throws.
std::optional<QString> optionalText(const Json& object, const char* key);
std::optional<qint64> optionalInteger(const Json& object, const char* key);
std::optional<double> optionalReal(const Json& object, const char* key);

QString requireText(const Json& object, const char* key);
qint64 requireInteger(const Json& object, const char* key);
qint64 integerValue(const Json& value, const char* what);

} // namespace BoxJson
