/*
 * Strict JSON readers for box records. parse turns text into ordered JSON, and each accessor
 * checks the JSON type of one value. On a mismatch it throws BoxRecordError with a message naming
 * the key, the expected kind and the actual type.
 */
#include "box/records/BoxJson.h"

#include "box/records/BoxRecordError.h"
#include "json/BoundedJson.h"

#include <limits>
#include <string>

namespace BoxJson {

namespace {
// Gives, for example, "\"N\" must be an integer, not string".
[[noreturn]] void fail(const char* key, const char* expected, const Json& value)
{
    throw BoxRecordError(std::string("\"") + key + "\" must be " + expected + ", not " +
                         value.type_name());
}
} // namespace

Json parse(const QString& text)
{
    std::string error;
    // A discarded value marks a failed parse, and `error` then carries the reason.
    Json json = BoundedJson::parse(text.toStdString(), &error);
    if (json.is_discarded()) {
        throw BoxRecordError("malformed JSON: " + error);
    }
    return json;
}

const Json& requireArray(const Json& value)
{
    if (!value.is_array()) {
        // The key in the message is fixed, since a whole answer has no key.
        fail("answer", "an array", value);
    }
    return value;
}

const Json& requireObject(const Json& value)
{
    if (!value.is_object()) {
        fail("element", "an object", value);
    }
    return value;
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    // Absent and null both give nothing, so callers cannot tell them apart.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        fail(key, "text", *it);
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

qint64 integerValue(const Json& value, const char* what)
{
    // Unsigned values above the qint64 maximum, such as 2^63, throw instead of wrapping into
    // negatives.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            fail(what, "an integer in range", value);
        }
        return static_cast<qint64>(unsignedValue);
    }
    // A real fails here even without a fraction, such as 3.0, because integer and real JSON types
    // are kept apart.
    if (!value.is_number_integer()) {
        fail(what, "an integer", value);
    }
    return value.get<std::int64_t>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    return integerValue(*it, key);
}

std::optional<double> optionalReal(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    // The reverse also holds: an integer such as 3 is refused where a real is asked for.
    if (!it->is_number_float()) {
        fail(key, "a number with a fraction or exponent", *it);
    }
    return it->get<double>();
}

QString requireText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        // A missing key is reported as type null through a default-constructed Json.
        fail(key, "text", it == object.end() ? Json() : *it);
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

qint64 requireInteger(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // Unlike optionalInteger, JSON null is refused here, because integerValue rejects it as not an
    // integer.
    if (it == object.end()) {
        fail(key, "an integer", Json());
    }
    return integerValue(*it, key);
}

} // namespace BoxJson
