#include "StoreJson.h"

#include "store/StoreError.h"

#include <limits>
#include <string>

StoreValue storeValueFromJson(const nlohmann::ordered_json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return json.get<qint64>();
    case nlohmann::json::value_t::number_unsigned: {
        // Kept as a real it would come back as another type; wrapped, as another number.
        const auto value = json.get<std::uint64_t>();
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
        StoreList list;
        list.reserve(json.size());
        for (const auto& element : json) {
            list.push_back(storeValueFromJson(element));
        }
        return list;
    }
    case nlohmann::json::value_t::object: {
        StoreMap map;
        map.reserve(json.size());
        for (const auto& [key, element] : json.items()) {
            map.push_back({QString::fromStdString(key), storeValueFromJson(element)});
        }
        return map;
    }
    default:
        return {};
    }
}

nlohmann::ordered_json storeValueToJson(const StoreValue& value)
{
    return std::visit(
        [](const auto& data) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, QString>) {
                return data.toStdString();
            } else if constexpr (std::is_same_v<T, StoreList>) {
                auto array = nlohmann::ordered_json::array();
                for (const auto& element : data) {
                    array.push_back(storeValueToJson(element));
                }
                return array;
            } else if constexpr (std::is_same_v<T, StoreMap>) {
                auto object = nlohmann::ordered_json::object();
                for (const auto& entry : data) {
                    object[entry.key.toStdString()] = storeValueToJson(entry.value);
                }
                return object;
            } else if constexpr (std::is_same_v<T, StoreRecord>) {
                throw StoreError("A stored record has no JSON form");
            } else {
                return data;
            }
        },
        value.data());
}
