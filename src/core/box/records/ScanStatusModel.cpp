/*
 * Parses the status answer into per-type counts, checking each element's types and that the counts
 * add up within range.
 */
#include "box/records/ScanStatusModel.h"

#include "box/records/BoxJson.h"
#include "box/records/CountTotal.h"

ScanStatusModel ScanStatusModel::fromJson(const nlohmann::ordered_json& object)
{
    // Checked first, so a non-object element is reported as such rather than as a missing "T".
    BoxJson::requireObject(object);
    return {BoxJson::requireText(object, "T"), BoxJson::requireInteger(object, "N")};
}

QList<ScanStatusModel> scanStatusTypModelFromJson(const QString& text)
{
    const auto json = BoxJson::parse(text);
    QList<ScanStatusModel> counts;
    // The type chart adds the counts up for its title.
    CountTotal total;
    for (const auto& element : BoxJson::requireArray(json)) {
        counts.append(ScanStatusModel::fromJson(element));
        // The total is only checked and then dropped. A negative count, or a sum past 2^31 - 1,
        // makes the whole answer throw.
        total.add(counts.last().anzahl, "N");
    }
    return counts;
}
