#pragma once

#include "DemoMeters.h"

#include <QList>
#include <QString>

// The JSON texts the box answers with.
namespace BoxAnswerJson {

QString meters(const QList<BoxMeter>& meters);             // [{"S","H","T","P","X","W","Z"}]
QString shortList(const QList<BoxMeter>& meters);          // [{"S","T"}]
QString typeCounts(const QList<BoxMeter>& meters);         // [{"T","N"}] in first-seen order
QString manufacturerCounts(const QList<BoxMeter>& meters); // {name: count} in first-seen order

} // namespace BoxAnswerJson
