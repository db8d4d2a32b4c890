#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// How many meters of one type the box counts.
struct ScanStatusModel
{
    QString typ;       // "T"
    qint64 anzahl = 0; // "N", a JSON integer

    static ScanStatusModel fromJson(const nlohmann::ordered_json& object);
};

// The answer to the status commands: a JSON array of {"T", "N"} in the box's order, whose
// counts must fit (CountTotal).
QList<ScanStatusModel> scanStatusTypModelFromJson(const QString& text);
