#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The logged-in user, from the "Login" object of the account answer.
struct AccountModel
{
    std::optional<QString> name;
    std::optional<QString> vorname;
    std::optional<QString> strasse;
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<bool> isMieter;
    std::optional<bool> isAbleser;
    std::optional<bool> kannAblesen;

    // The object's other keys are not kept, but their types are checked like the fields'.
    static AccountModel fromJson(const nlohmann::ordered_json& json);
};
