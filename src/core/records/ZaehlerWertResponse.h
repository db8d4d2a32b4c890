#pragma once

#include "records/ZaehlerWertModel.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The readings of a meter, newest first.
struct ZaehlerWertResponse
{
    std::vector<ZaehlerWertModel> zwList;
    // Empty after decoding; the list query sets "over1000" when the service refused a
    // list that would be too long.
    QString message;

    // Throws JsonDecodeError unless "Zaehlerwert" is a list of valid records.
    static ZaehlerWertResponse fromJson(const nlohmann::ordered_json& json);
};
