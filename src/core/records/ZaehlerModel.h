#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A meter of a flat or of a property, as the service describes it.
struct ZaehlerModel
{
    std::optional<double> alt;
    // year of calibration
    std::optional<int> eichjahr;
    std::optional<QString> ident;
    std::optional<QString> identTyp;
    std::optional<QString> identWohnung;
    std::optional<bool> zaehlerImport;
    std::optional<double> kWert;
    // value of the last reading
    std::optional<double> neu;
    std::optional<int> nr;
    std::optional<QString> raum;
    std::optional<QString> typ;
    // serial number
    std::optional<QString> zNr;
    // date of the last reading, dd.MM.yyyy
    std::optional<QString> datum;
    // Never decoded: 1 only when the completion state found it read.
    int status = 0;

    // Throws JsonDecodeError when a key has another JSON type than its field.
    static ZaehlerModel fromJson(const nlohmann::ordered_json& json);
};
