/*
 * Decodes one data point object into its eight text fields. A missing key leaves its field empty,
 * and a key of another JSON type makes the reader throw.
 */
#include "DatenpunktModel.h"

#include "json/JsonObjectReader.h"

DatenpunktModel DatenpunktModel::fromJson(const nlohmann::ordered_json& json)
{
    const JsonObjectReader reader(json, "DatenpunktModel");
    DatenpunktModel record;
    record.adapter = reader.text("Adapter");
    record.ftpPass = reader.text("FTPPass");
    record.ftpPfad = reader.text("FTPPfad");
    record.ftpUser = reader.text("FTPUser");
    record.filter = reader.text("Filter");
    record.host = reader.text("Host");
    record.ident = reader.text("Ident");
    record.port = reader.text("Port");
    return record;
}
