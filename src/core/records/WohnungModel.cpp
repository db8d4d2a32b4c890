/*
 * Decodes one flat object. A missing "Lage" becomes "-", so the position always has a text after
 * decoding; status keeps its default of 0.
 */
#include "WohnungModel.h"

#include "json/JsonObjectReader.h"

WohnungModel WohnungModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "WohnungModel");
    WohnungModel record;
    record.ident = reader.text("Ident");
    record.nr = reader.integer("Nr");
    record.lage = reader.text("Lage").value_or(QStringLiteral("-"));
    record.ort = reader.text("Ort");
    record.plz = reader.text("PLZ");
    record.strasse = reader.text("Strasse");
    record.nutzer = reader.text("NutzerAktuell");
    return record;
}
