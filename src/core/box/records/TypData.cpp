/*
 * Turns per-type counts into chart rows of label, count and colour.
 */
#include "box/records/TypData.h"

#include "box/records/MeterDisplay.h"
#include "box/records/MeterTypeTable.h"

#include <QHash>

QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>>& counts)
{
    QList<TypData> rows;
    // No answer gives no rows, the same as an empty list.
    if (!counts) {
        return rows;
    }
    QList<QString> order;
    QHash<QString, qint64> latest;
    for (const ScanStatusModel& count : *counts) {
        // With counts 01:3, 02:5, 01:7 the rows are 01 then 02, and 01 shows 7. A repeated code
        // keeps its first position but takes the latest count.
        if (!latest.contains(count.typ)) {
            order.append(count.typ);
        }
        latest.insert(count.typ, count.anzahl);
    }
    for (const QString& code : order) {
        const qint64 anzahl = latest.value(code);
        rows.append({MeterDisplay::typeName(code) + QStringLiteral(" (%1)").arg(anzahl), anzahl,
                     getColor(code)});
    }
    return rows;
}
