/*
 * Decodes one meter object. Alt, kWert and the last reading value fall back to 0.0 when missing,
 * and the room and the last reading date fall back to "---", so these five fields are always
 * filled after decoding. Status stays 0.
 */
#include "ZaehlerModel.h"

#include "json/JsonObjectReader.h"

ZaehlerModel ZaehlerModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "ZaehlerModel");
    ZaehlerModel record;
    record.alt = reader.real("Alt").value_or(0.0);
    record.eichjahr = reader.integer("Eichjahr");
    record.ident = reader.text("Ident");
    record.identTyp = reader.text("IdentTyp");
    record.identWohnung = reader.text("IdentWohnung");
    // The JSON key "Import" is stored in zaehlerImport.
    record.zaehlerImport = reader.flag("Import");
    record.kWert = reader.real("kWert").value_or(0.0);
    // The last reading's value from "LetzterZaehlerWert" is kept in neu.
    record.neu = reader.real("LetzterZaehlerWert").value_or(0.0);
    record.nr = reader.integer("Nr");
    record.raum = reader.text("Raum").value_or(QStringLiteral("---"));
    record.typ = reader.text("Typ");
    record.zNr = reader.text("ZNr");
    record.datum = reader.text("AblesungLetzte").value_or(QStringLiteral("---"));
    return record;
}
