/*
 * Builds the response from the JSON list under "ZaehlerLS", read as meters.
 */
#include "LSZaehlerResponse.h"

#include "utilities/JsonObjectReader.h"

LSZaehlerResponse LSZaehlerResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "LSZaehlerResponse");
    return {reader.list<ZaehlerModel>("ZaehlerLS")};
}
