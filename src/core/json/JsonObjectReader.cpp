/*
 * Type-checked access to the members of one JSON object for record decoders. Every accessor goes
 * through member, which maps an absent key to a shared null so absent and null behave alike; each
 * mismatch goes through fail, which throws JsonDecodeError naming the record, the key and the
 * actual JSON type. The reader holds references to the JSON and the record name, so both must
 * outlive it.
 */
#include "JsonObjectReader.h"

#include "json/JsonDecodeError.h"

#include <limits>
#include <string>

namespace {
// Default-constructed, so it is a JSON null; being static, the reference member() returns stays
// valid.
const nlohmann::ordered_json absentValue;
}

JsonObjectReader::JsonObjectReader(const nlohmann::ordered_json& json, const char* recordName)
    : m_json(json), m_recordName(recordName)
{
    if (!json.is_object()) {
        throw JsonDecodeError(std::string(recordName) + ": expected a JSON object, got " +
                              json.type_name());
    }
}

const nlohmann::ordered_json& JsonObjectReader::member(const char* key) const
{
    const auto it = m_json.find(key);
    return it == m_json.end() ? absentValue : *it;
}

// Reports the actual type, e.g. a number under a text key gives: R: "k" must be a string, got
// number; an absent key reports null.
void JsonObjectReader::fail(const char* key, const char* problem) const
{
    throw JsonDecodeError(std::string(m_recordName) + ": \"" + key + "\" " + problem + ", got " +
                          member(key).type_name());
}

std::optional<QString> JsonObjectReader::text(const char* key) const
{
    const auto& value = member(key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        fail(key, "must be a string");
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

std::optional<bool> JsonObjectReader::flag(const char* key) const
{
    const auto& value = member(key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_boolean()) {
        fail(key, "must be a boolean");
    }
    return value.get<bool>();
}

std::optional<int> JsonObjectReader::integer(const char* key) const
{
    const auto& value = member(key);
    if (value.is_null()) {
        return std::nullopt;
    }
    // Unsigned is checked first, as a value above the int64 range exists only as unsigned. E.g.
    // 3000000000 exceeds 2147483647 and fails as out of range.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) {
            fail(key, "is out of range");
        }
        return int(value.get<std::uint64_t>());
    }
    // Floats such as 12.0 end up here and are refused.
    if (!value.is_number_integer()) {
        fail(key, "must be an integer");
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        fail(key, "is out of range");
    }
    return int(number);
}

std::optional<double> JsonObjectReader::real(const char* key) const
{
    const auto& value = member(key);
    if (value.is_null()) {
        return std::nullopt;
    }
    // Integers pass too and are converted to double.
    if (!value.is_number()) {
        fail(key, "must be a number");
    }
    return value.get<double>();
}

const nlohmann::ordered_json& JsonObjectReader::object(const char* key) const
{
    const auto& value = member(key);
    // Unlike the scalar readers, an absent or null key fails here.
    if (!value.is_object()) {
        fail(key, "must be an object");
    }
    return value;
}
