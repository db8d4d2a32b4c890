#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// One row of the manufacturer chart.
struct HerstellerData
{
    QString hersteller; // label: name + " (" + count + ")"
    qint64 anzahl = 0;
};

// Rows from the decoded manufacturer answer (name → integer count), in the answer's key order;
// the names the box could not tell ("@@@", empty) count together as one "unbekannt" row, where
// the first of them stands. JSON null gives no rows. Throws BoxRecordError for anything else,
// and for counts that do not fit (CountTotal).
QList<HerstellerData> getHerstellerData(const nlohmann::ordered_json& answer);
