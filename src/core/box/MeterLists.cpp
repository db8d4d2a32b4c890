/*
 * Merges scanned meters with installed ones, and builds the comma-separated number list of the
 * saved entries.
 */
#include "box/MeterLists.h"

#include <QSet>
#include <QStringList>

SharedZaehlerBoxList combinedList(ZaehlerBoxList& scanList, const ZaehlerBoxList& installed)
{
    QSet<QString> installedNumbers;
    for (const ZaehlerBoxPtr& meter : installed) {
        installedNumbers.insert(meter->nr);
    }
    // Changes the caller's scan list, which afterwards holds only meters not yet installed. With
    // scan A,B and installed B, scanList becomes A and the result is A,B.
    std::erase_if(scanList,
                  [&](const ZaehlerBoxPtr& meter) { return installedNumbers.contains(meter->nr); });
    auto combined = std::make_shared<ZaehlerBoxList>(scanList);
    // Copies pointers, not records, so later changes to an entry show in every list holding it.
    combined->insert(combined->end(), installed.begin(), installed.end());
    return combined;
}

QString addWhiteList(const ZaehlerBoxList& meters)
{
    QStringList numbers;
    for (const ZaehlerBoxPtr& meter : meters) {
        if (meter->saved) {
            numbers.append(meter->nr);
        }
    }
    // Empty text when no entry is saved.
    return numbers.join(QLatin1Char(','));
}
