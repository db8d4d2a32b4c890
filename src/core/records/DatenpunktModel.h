#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A transfer target of a property for meter-data files, as the service describes it.
struct DatenpunktModel
{
    // kind of transfer
    std::optional<QString> adapter;
    std::optional<QString> ftpPass;
    // target directory
    std::optional<QString> ftpPfad;
    std::optional<QString> ftpUser;
    std::optional<QString> filter;
    std::optional<QString> host;
    std::optional<QString> ident;
    // a text, not a number
    std::optional<QString> port;

    // Throws JsonDecodeError when a key has another JSON type than its field.
    static DatenpunktModel fromJson(const nlohmann::ordered_json& json);
};
