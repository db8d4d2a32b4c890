/*
 * Decodes the property's own meters from the "ZaehlerLS" list, leaving message empty.
 */
#include "LSZaehlerResponse.h"

#include "json/JsonObjectReader.h"

LSZaehlerResponse LSZaehlerResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "LSZaehlerResponse");
    return {reader.list<ZaehlerModel>("ZaehlerLS"), {}};
}
