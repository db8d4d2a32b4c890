#pragma once

#include "DemoMeters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The inner working of the simulated Zelvora.Box: the meters in reach, its installation list
// with the hints it keeps, and the answer text to every command id.
class SimulatedBox
{
public:
    SimulatedBox(); // the demo meters, with the demo installation list

    void setMeters(QList<BoxMeter> inReach, const QStringList& installed);
    // The scan count the count command reports; by default the number of meters in reach.
    void setScanCount(std::optional<int> count) { m_scanCount = count; }
    quint8 scanCount() const;

    QStringList installedNumbers() const;
    std::optional<QString> hintOf(const QString& nr) const;

    // The answer text of a command other than the count command.
    QString answer(quint8 commandId, const QString& input);

private:
    QString setInstallation(const QString& numbers);
    QString removeFromInstallation(const QString& nr);
    QString setHint(const QString& input);
    BoxMeter* installed(const QString& nr);
    std::optional<BoxMeter> inReach(const QString& nr) const;

    QList<BoxMeter> m_inReach;
    QList<BoxMeter> m_installed;
    std::optional<int> m_scanCount;
};
