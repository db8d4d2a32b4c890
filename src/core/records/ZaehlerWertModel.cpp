/*
 * Decodes one reading. Unlike the other records, a reading without a numeric "Wert" is refused
 * with JsonDecodeError rather than kept with an empty field.
 */
#include "ZaehlerWertModel.h"

#include "json/JsonDecodeError.h"
#include "json/JsonObjectReader.h"

ZaehlerWertModel ZaehlerWertModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "ZaehlerWertModel");
    ZaehlerWertModel record;
    record.date = reader.text("Datum");
    record.zWert = reader.real("Wert");
    // A reading without its value is no reading.
    if (!record.zWert) {
        throw JsonDecodeError("ZaehlerWertModel: \"Wert\" must be a number, got nothing");
    }
    return record;
}
