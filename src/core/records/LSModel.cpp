/*
 * Decodes one property object into seven text fields and two flags. Status is not part of the JSON
 * and keeps its default of 0 here.
 */
#include "LSModel.h"

#include "json/JsonObjectReader.h"

LSModel LSModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "LSModel");
    LSModel record;
    record.abrBis = reader.text("AbrBis");
    record.abrVon = reader.text("AbrVon");
    record.ident = reader.text("Ident");
    record.nr = reader.text("Nr");
    record.ort = reader.text("Ort");
    record.plz = reader.text("PLZ");
    record.strasse = reader.text("Strasse");
    record.hatBoxDP = reader.flag("HatBoxDP");
    record.hatZaehlerLS = reader.flag("HatZaehlerLS");
    return record;
}
