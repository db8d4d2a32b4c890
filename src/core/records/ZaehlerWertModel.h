#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A reading, as the service describes it.
struct ZaehlerWertModel
{
    // dd.MM.yyyy
    std::optional<QString> date;
    std::optional<double> zWert;

    // Throws JsonDecodeError when a key has another JSON type than its field.
    static ZaehlerWertModel fromJson(const nlohmann::ordered_json& json);
};
