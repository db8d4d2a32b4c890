/*
 * Builds a ZaehlerWertResponse from service JSON by reading its "Zaehlerwert" list into the
 * response's readings.
 */
#include "ZaehlerWertResponse.h"

#include "utilities/JsonObjectReader.h"

ZaehlerWertResponse ZaehlerWertResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "ZaehlerWertResponse");
    return {reader.list<ZaehlerWertModel>("Zaehlerwert")};
}
