#include "ZaehlerWertResponse.h"

#include "json/JsonObjectReader.h"

ZaehlerWertResponse ZaehlerWertResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "ZaehlerWertResponse");
    return {reader.list<ZaehlerWertModel>("Zaehlerwert"), {}};
}
