#pragma once

#include "records/LSModel.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The property list.
struct LSResponse
{
    std::vector<LSModel> ls;
    // Empty after decoding; the list query sets "over1000" when the service refused a
    // list that would be too long.
    QString message;

    // Throws JsonDecodeError unless "LS" is a list of valid records.
    static LSResponse fromJson(const nlohmann::ordered_json& json);
};
