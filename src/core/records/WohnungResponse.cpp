/*
 * Decodes the flat list from the lowercase "wohnung" key and leaves message empty.
 */
#include "WohnungResponse.h"

#include "json/JsonObjectReader.h"

WohnungResponse WohnungResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "WohnungResponse");
    return {reader.list<WohnungModel>("wohnung"), {}};
}
