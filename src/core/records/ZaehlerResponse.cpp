/*
 * Decodes a flat's meters from the "Zaehler" list and leaves message empty.
 */
#include "ZaehlerResponse.h"

#include "json/JsonObjectReader.h"

ZaehlerResponse ZaehlerResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "ZaehlerResponse");
    return {reader.list<ZaehlerModel>("Zaehler"), {}};
}
