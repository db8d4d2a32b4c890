#include "box/records/HerstellerData.h"

#include "box/records/BoxJson.h"

QList<HerstellerData> getHerstellerData(const nlohmann::ordered_json& answer)
{
    QList<HerstellerData> rows;
    if (answer.is_null()) {
        return rows;
    }
    for (const auto& [name, count] : BoxJson::requireObject(answer).items()) {
        const qint64 anzahl = BoxJson::integerValue(count, name.c_str());
        rows.append({QString::fromStdString(name) + QStringLiteral(" (%1)").arg(anzahl), anzahl});
    }
    return rows;
}
