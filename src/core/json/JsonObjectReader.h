#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// Reads the fields of one JSON object with exact types: a text field takes only a JSON string,
// a whole number only a JSON integer (12.0 is refused), a flag only a boolean; a real takes any
// number. Absent keys and null read as nothing; anything else throws JsonDecodeError.
class JsonObjectReader
{
public:
    JsonObjectReader(const nlohmann::ordered_json& json, const char* recordName);

    std::optional<QString> text(const char* key) const;
    std::optional<bool> flag(const char* key) const;
    std::optional<int> integer(const char* key) const;
    std::optional<double> real(const char* key) const;

    // A key that must be there with a list; each element decoded by T::fromJson.
    template <class T> std::vector<T> list(const char* key) const
    {
        const auto& array = member(key);
        if (!array.is_array()) {
            fail(key, "must be a list");
        }
        std::vector<T> result;
        result.reserve(array.size());
        for (const auto& element : array) {
            result.push_back(T::fromJson(element));
        }
        return result;
    }

    // A key that must be there with an object.
    const nlohmann::ordered_json& object(const char* key) const;

private:
    // The value under key, or a null value when the key is absent.
    const nlohmann::ordered_json& member(const char* key) const;
    [[noreturn]] void fail(const char* key, const char* problem) const;

    const nlohmann::ordered_json& m_json;
    const char* m_recordName;
};
