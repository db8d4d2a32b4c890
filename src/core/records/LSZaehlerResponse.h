#pragma once

#include "records/ZaehlerModel.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The property's own meters.
struct LSZaehlerResponse
{
    std::vector<ZaehlerModel> zaehler;
    // Empty after decoding; the list query sets "over1000" when the service refused a
    // list that would be too long.
    QString message;

    // Throws JsonDecodeError unless "ZaehlerLS" is a list of valid records.
    static LSZaehlerResponse fromJson(const nlohmann::ordered_json& json);
};
