/*
 * Keeps one session per device id, made on first lookup and held for this object's lifetime.
 */
#include "views/box/bloc/BoxSessions.h"

BoxSessions::BoxSessions(BleCentral* central, BoxProtocolTiming timing, Clock& clock,
                         MessageSink* messages)
    : m_central(central), m_timing(timing), m_clock(clock), m_messages(messages)
{}

BoxSession& BoxSessions::of(const QString& deviceId)
{
    // operator[] inserts an empty pointer for a new id, which the check below fills.
    std::unique_ptr<BoxSession>& session = m_sessions[deviceId];
    if (!session) {
        session = std::make_unique<BoxSession>(m_central, deviceId, m_timing, m_clock, m_messages);
    }
    return *session;
}
