#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A property, as the service describes it.
struct LSModel
{
    // end of the billing period
    std::optional<QString> abrBis;
    // start of the billing period
    std::optional<QString> abrVon;
    std::optional<QString> ident;
    // a text, unlike flat and meter numbers
    std::optional<QString> nr;
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<QString> strasse;
    // has a data point for meter-data files
    std::optional<bool> hatBoxDP;
    // Never decoded: 1 only when the completion state found it read.
    int status = 0;
    // has meters of its own
    std::optional<bool> hatZaehlerLS;

    // Throws JsonDecodeError when a key has another JSON type than its field.
    static LSModel fromJson(const nlohmann::ordered_json& json);
};
