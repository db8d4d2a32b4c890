/*
 * Keeps sessions in memory in a hash keyed by a random id, timed by one monotonic clock started at
 * construction. open adds entries, use refreshes them, and close and closeAll drop them; expired
 * decides staleness against the idle time.
 */
#include "SessionTable.h"

#include <QRandomGenerator>

// Widened to qint64 before multiplying, so 1800 s becomes 1 800 000 ms.
SessionTable::SessionTable(int idleSeconds) : m_idleMs(qint64(idleSeconds) * 1000)
{
    m_clock.start();
}

QString SessionTable::open(qint64 userId, const QString& login)
{
    // Expired entries are swept each time a session opens, so abandoned sessions do not pile up.
    m_sessions.removeIf([this](const auto& entry) { return expired(entry.value()); });

    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // Sixteen random bytes give a 32-character hex id.
    const QString id = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
    m_sessions.insert(id, Session{userId, login, m_clock.elapsed()});
    return id;
}

std::optional<SessionTable::Session> SessionTable::use(const QString& id, const QString& login)
{
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return std::nullopt;
    if (expired(*it)) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    if (it->login.compare(login, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    it->lastUsedMs = m_clock.elapsed();
    return *it;
}

bool SessionTable::close(const QString& id)
{
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return false;
    const bool wasOpen = !expired(*it);
    m_sessions.erase(it);
    return wasOpen;
}

int SessionTable::closeAll()
{
    const int count = int(m_sessions.size());
    m_sessions.clear();
    return count;
}

bool SessionTable::expired(const Session& session) const
{
    // The comparison is strict: a session idle for exactly the idle time is still open.
    return m_clock.elapsed() - session.lastUsedMs > m_idleMs;
}
