#pragma once

#include "views/box/model/ScanStatusModel.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

// One row of the meter-type chart.
struct TypData
{
    QString typ; // label: long type text + " (" + count + ")"
    qint64 anzahl = 0;
    QRgb color = 0;
};

// One row per type code in first-seen order; a code seen again takes the later count.
QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>>& counts);
