/*
 * Keeps one current generation per characteristic key from a counter shared by all keys, so
 * numbers never repeat; begin replaces the key's current one and end clears it only while it is
 * still current.
 */
#include "box/CommandGenerations.h"

quint64 CommandGenerations::begin(const QString& characteristicKey)
{
    m_current.insert(characteristicKey, ++m_last);
    return m_last;
}

void CommandGenerations::end(const QString& characteristicKey, quint64 generation)
{
    if (isCurrent(characteristicKey, generation)) {
        m_current.remove(characteristicKey);
    }
}

bool CommandGenerations::isCurrent(const QString& characteristicKey, quint64 generation) const
{
    const auto it = m_current.constFind(characteristicKey);
    return it != m_current.constEnd() && *it == generation;
}
