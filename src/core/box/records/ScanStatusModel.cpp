#include "box/records/ScanStatusModel.h"

#include "box/records/BoxJson.h"

ScanStatusModel ScanStatusModel::fromJson(const nlohmann::ordered_json& object)
{
    BoxJson::requireObject(object);
    return {BoxJson::requireText(object, "T"), BoxJson::requireInteger(object, "N")};
}

QList<ScanStatusModel> scanStatusTypModelFromJson(const QString& text)
{
    const auto json = BoxJson::parse(text);
    QList<ScanStatusModel> counts;
    for (const auto& element : BoxJson::requireArray(json)) {
        counts.append(ScanStatusModel::fromJson(element));
    }
    return counts;
}
