#pragma once

#include "box/BoxProtocolTiming.h"
#include "common/Clock.h"
#include "views/box/bloc/BoxSession.h"

#include <QPointer>

class MessageSink;

#include <map>
#include <memory>

// The session of every box met in this run, by device id, each made on its first use and kept:
// coming back to a box may show the lists it answered before, and never those of another.
class BoxSessions
{
public:
    // `clock` paces the protocols and must outlive them, as must `messages` (where the
    // commands' failures are told; none: not told).
    BoxSessions(BleCentral* central, BoxProtocolTiming timing, Clock& clock, MessageSink* messages);

    BoxSession& of(const QString& deviceId);

private:
    QPointer<BleCentral> m_central;
    BoxProtocolTiming m_timing;
    Clock& m_clock;
    MessageSink* m_messages;
    std::map<QString, std::unique_ptr<BoxSession>> m_sessions;
};
