/*
 * Converts between nlohmann ordered JSON and StoreValue, in both directions, through a pair of
 * recursive functions that carry the nesting depth. The public entry points start both at depth 0.
 * Each array, object, list or map raises the depth by one through enter, which throws once it
 * passes StoreReader::maxDepth, so a JSON body and the stored value it becomes share one bound.
 * Integers stay apart from reals, and object keys keep their order.
 */
#include "StoreJson.h"

#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <limits>
#include <string>

namespace {
// The same bound as for stored bytes: both directions recurse once per level.
void enter(int depth)
{
    // Depth counts containers: with maxDepth 64, sixty-four nested arrays convert and the
    // sixty-fifth throws.
    if (depth > StoreReader::maxDepth) {
        throw StoreError("Value nested deeper than " + std::to_string(StoreReader::maxDepth) +
                         " levels has no JSON form in the store");
    }
}

StoreValue fromJson(const nlohmann::ordered_json& json, int depth)
{
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return json.get<qint64>();
    case nlohmann::json::value_t::number_unsigned: {
        // Kept as a real it would come back as another type; wrapped, as another number.
        const auto value = json.get<std::uint64_t>();
        // nlohmann gives non-negative integers this type. Up to 9223372036854775807 they become a
        // qint64; 9223372036854775808 or more throws.
        if (value > std::uint64_t(std::numeric_limits<qint64>::max())) {
            throw StoreError("Integer " + std::to_string(value) + " does not fit the store");
        }
        return qint64(value);
    }
    case nlohmann::json::value_t::number_float:
        return json.get<double>();
    case nlohmann::json::value_t::string:
        return QString::fromStdString(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        enter(depth + 1);
        StoreList list;
        list.reserve(json.size());
        for (const auto& element : json) {
            list.push_back(fromJson(element, depth + 1));
        }
        return list;
    }
    case nlohmann::json::value_t::object: {
        enter(depth + 1);
        StoreMap map;
        map.reserve(json.size());
        // ordered_json walks its keys in insertion order, so the map keeps the body's order.
        for (const auto& [key, element] : json.items()) {
            map.push_back({QString::fromStdString(key), fromJson(element, depth + 1)});
        }
        return map;
    }
    // A JSON null, and any type not handled above, becomes a default-constructed StoreValue.
    default:
        return {};
    }
}

nlohmann::ordered_json toJson(const StoreValue& value, int depth)
{
    return std::visit(
        [depth](const auto& data) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, QString>) {
                return data.toStdString();
            } else if constexpr (std::is_same_v<T, StoreList>) {
                enter(depth + 1);
                auto array = nlohmann::ordered_json::array();
                for (const auto& element : data) {
                    array.push_back(toJson(element, depth + 1));
                }
                return array;
            } else if constexpr (std::is_same_v<T, StoreMap>) {
                enter(depth + 1);
                auto object = nlohmann::ordered_json::object();
                for (const auto& entry : data) {
                    // This assigns by key, so a StoreMap holding one key twice yields one member,
                    // at the first one's place with the last one's value.
                    object[entry.key.toStdString()] = toJson(entry.value, depth + 1);
                }
                return object;
            } else if constexpr (std::is_same_v<T, StoreRecord>) {
                throw StoreError("A stored record has no JSON form");
            } else {
                // Any other alternative, such as bool, qint64 or double, converts through
                // nlohmann's own constructor, so an integer stays an integer and a real stays a
                // real.
                return data;
            }
        },
        value.data());
}
} // namespace

StoreValue storeValueFromJson(const nlohmann::ordered_json& json)
{
    return fromJson(json, 0);
}

nlohmann::ordered_json storeValueToJson(const StoreValue& value)
{
    return toJson(value, 0);
}
