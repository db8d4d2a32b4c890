#include "box/records/HerstellerData.h"

#include "box/records/BoxJson.h"
#include "box/records/CountTotal.h"
#include "box/records/MeterDisplay.h"

#include <QStringList>

QList<HerstellerData> getHerstellerData(const nlohmann::ordered_json& answer)
{
    QList<HerstellerData> rows;
    if (answer.is_null()) {
        return rows;
    }
    QStringList names; // of the rows, in the same order
    // Every row is part of the total, so no row's sum can overflow either.
    CountTotal total;
    for (const auto& [key, count] : BoxJson::requireObject(answer).items()) {
        const qint64 anzahl = total.add(BoxJson::integerValue(count, key.c_str()), key.c_str());
        const QString name = MeterDisplay::manufacturerName(QString::fromStdString(key));
        const qsizetype row = names.indexOf(name);
        if (row < 0) {
            names.append(name);
            rows.append({QString(), anzahl});
        } else {
            rows[row].anzahl += anzahl;
        }
    }
    for (qsizetype row = 0; row < rows.size(); ++row) {
        rows[row].hersteller = names.at(row) + QStringLiteral(" (%1)").arg(rows.at(row).anzahl);
    }
    return rows;
}
