/*
 * Decodes the property list from "LS"; message is left empty here.
 */
#include "LSResponse.h"

#include "json/JsonObjectReader.h"

LSResponse LSResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "LSResponse");
    return {reader.list<LSModel>("LS"), {}};
}
