#pragma once

#include "records/DatenpunktModel.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The data points of a property.
struct DatenpunktResponse
{
    std::vector<DatenpunktModel> dp;

    // Throws JsonDecodeError unless "Datenpunkte" is a list of valid records.
    static DatenpunktResponse fromJson(const nlohmann::ordered_json& json);
};
