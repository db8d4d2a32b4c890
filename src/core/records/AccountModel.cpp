/*
 * Decodes the account's login object into its eight kept fields. The other keys are read only for
 * their type check, so a wrong JSON type in any of them fails the decode just like a wrong type in
 * a kept field.
 */
#include "AccountModel.h"

#include "json/JsonObjectReader.h"

AccountModel AccountModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "AccountModel");
    // Each value is read and dropped; only the reader's type check matters here.
    for (const char* key : {"Anrede", "EMail", "Telefon", "Fax", "FirmaKuerzel"}) {
        reader.text(key);
    }
    for (const char* key : {"IstAdmin", "IstVerwalter", "IstFirmaAdmin"}) {
        reader.flag(key);
    }
    AccountModel record;
    record.name = reader.text("Name");
    record.vorname = reader.text("Vorname");
    record.strasse = reader.text("Strasse");
    record.ort = reader.text("Ort");
    record.plz = reader.text("PLZ");
    record.isMieter = reader.flag("IstMieter");
    record.isAbleser = reader.flag("IstAbleser");
    record.kannAblesen = reader.flag("KannAblesen");
    return record;
}
