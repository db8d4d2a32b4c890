#pragma once

#include "box/records/ScanStatusModel.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One row of the meter-type chart.
struct TypData
{
    QString typ; // label: type name (MeterDisplay::typeName) + " (" + count + ")"
    qint64 anzahl = 0;
    quint32 color = 0;
};

// One row per type code in first-seen order; a code seen again takes the later count.
QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>>& counts);
