#pragma once

#include "records/WohnungModel.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The flat list.
struct WohnungResponse
{
    std::vector<WohnungModel> wohnung;
    // Empty after decoding; the list query sets "over1000" when the service refused a
    // list that would be too long.
    QString message;

    // Throws JsonDecodeError unless "wohnung" is a list of valid records.
    static WohnungResponse fromJson(const nlohmann::ordered_json& json);
};
