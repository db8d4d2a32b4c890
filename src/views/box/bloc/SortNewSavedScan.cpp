/*
 * Sorts stably by group, then by number key, with the middle group's order reversed; isWaiting
 * decides which saved meters fall in group 2.
 */
#include "views/box/bloc/SortNewSavedScan.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

int group(const ZaehlerBoxModel& meter)
{
    if (!meter.saved) {
        return 0;
    }
    return isWaiting(meter) ? 2 : 1;
}

// The number as an integer; texts that are none sort after every integer.
std::pair<qlonglong, QString> numberKey(const ZaehlerBoxModel& meter)
{
    bool ok = false;
    const qlonglong value = meter.nr.toLongLong(&ok);
    // Example: "42" gives (42, ""); "A7" gives (max, "A7"), so it follows every integer and ties
    // break on text.
    return ok ? std::pair(value, QString())
              : std::pair(std::numeric_limits<qlonglong>::max(), meter.nr);
}

} // namespace

bool isWaiting(const ZaehlerBoxModel& meter)
{
    return meter.saved && meter.typ == QStringLiteral("00");
}

void sortNewSavedScan(ZaehlerBoxList& list)
{
    // Stable: entries with equal keys, such as duplicate numbers, keep their order.
    std::stable_sort(list.begin(), list.end(), [](const ZaehlerBoxPtr& a, const ZaehlerBoxPtr& b) {
        const int groupA = group(*a);
        const int groupB = group(*b);
        if (groupA != groupB) {
            return groupA < groupB;
        }
        const auto keyA = numberKey(*a);
        const auto keyB = numberKey(*b);
        return groupA == 1 ? keyB < keyA : keyA < keyB;
    });
}
