#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A flat, as the service describes it.
struct WohnungModel
{
    std::optional<QString> ident;
    std::optional<int> nr;
    // position in the building
    std::optional<QString> lage;
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<QString> strasse;
    // Never decoded: 1 only when the completion state found it read.
    int status = 0;
    // the current occupant
    std::optional<QString> nutzer;

    // Throws JsonDecodeError when a key has another JSON type than its field.
    static WohnungModel fromJson(const nlohmann::ordered_json& json);
};
