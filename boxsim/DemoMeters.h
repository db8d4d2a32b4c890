#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A meter as the simulated box knows it.
struct BoxMeter
{
    QString nr;
    QString hersteller; // "@@@": the box could not tell the manufacturer
    QString typ;
    std::optional<int> rssi;
    std::optional<QString> hinweis;
    std::optional<double> wert;
    QString datum;
};

namespace DemoMeters {

// A few dozen meters in reach: three of every type code, with manufacturers, signal levels,
// values and a few hints; some without a signal level or a value.
QList<BoxMeter> inReach();
// Numbers of the meters on the box's installation list at start.
QStringList installedAtStart();
// `count` meters with distinct numbers, for measuring large answers.
QList<BoxMeter> generated(int count);

} // namespace DemoMeters
