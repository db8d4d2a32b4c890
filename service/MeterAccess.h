#pragma once

#include "HttpReply.h"
#include "PropertyCatalog.h"

#include <nlohmann/json.hpp>
#include <optional>

struct AuthUser;

// Finds the meter a request names ("LSNr" and "IdentZaehler") among the user's properties.
class MeterAccess
{
public:
    struct Result
    {
        std::optional<MeterRow> meter;
        HttpReply refusal; // when there is no meter
    };

    explicit MeterAccess(const PropertyCatalog& catalog);

    // `propertyMeter` picks the family the endpoint serves: a meter of the other family is
    // not found there, so a client that mixes up the endpoints learns it at once.
    Result resolve(const AuthUser& user, const nlohmann::ordered_json& body,
                   bool propertyMeter) const;

private:
    const PropertyCatalog& m_catalog;
};
