#pragma once

#include <QHash>
#include <QString>

// Numbers each command on a characteristic, so that a radio operation which comes back after
// its command gave up is recognised as stale and dropped instead of reaching a later command.
class CommandGenerations
{
public:
    // The new command's number; from now on it is the current one on `characteristicKey`.
    quint64 begin(const QString& characteristicKey);
    // Nothing is current on the characteristic any more, unless a later command began.
    void end(const QString& characteristicKey, quint64 generation);
    bool isCurrent(const QString& characteristicKey, quint64 generation) const;

private:
    quint64 m_last = 0;
    QHash<QString, quint64> m_current;
};
