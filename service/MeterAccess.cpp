/*
 * Resolves the meter a request names, first the property for the user, then the meter by its
 * ident. Each refusal is a failure envelope sent with HTTP 200.
 */
#include "MeterAccess.h"

#include "JsonFields.h"
#include "SessionGuard.h"

MeterAccess::MeterAccess(const PropertyCatalog& catalog) : m_catalog(catalog) {}

MeterAccess::Result MeterAccess::resolve(const AuthUser& user, const nlohmann::ordered_json& body,
                                         bool propertyMeter) const
{
    const auto lsNr = JsonFields::stringOrInteger(body, "LSNr");
    if (!lsNr || !m_catalog.property(user.userId, *lsNr))
        return {std::nullopt, HttpReply::failure("Liegenschaft nicht gefunden.")};
    const auto ident = JsonFields::string(body, "IdentZaehler");
    const auto meter = ident ? m_catalog.meter(user.userId, *ident) : std::nullopt;
    // A meter of another property or of the other family gets the same refusal as an unknown
    // meter.
    if (!meter || meter->property.nr != *lsNr || meter->propertyMeter != propertyMeter)
        return {std::nullopt, HttpReply::failure("Zähler nicht gefunden.")};
    return {meter, {}};
}
