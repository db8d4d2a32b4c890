/*
 * Decodes the data point answer by handing each element of its "Datenpunkte" list to
 * DatenpunktModel::fromJson.
 */
#include "DatenpunktResponse.h"

#include "json/JsonObjectReader.h"

DatenpunktResponse DatenpunktResponse::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "DatenpunktResponse");
    return {reader.list<DatenpunktModel>("Datenpunkte")};
}
