#pragma once

#include "box/BoxProtocolTiming.h"
#include "common/Clock.h"
#include "views/box/bloc/BoxSession.h"

#include <QPointer>

#include <map>
#include <memory>

// The session of every box met in this run, by device id, each made on its first use and kept:
// coming back to a box may show the lists it answered before, and never those of another.
class BoxSessions
{
public:
    // `clock` paces the protocols and must outlive them.
    BoxSessions(BleCentral* central, BoxProtocolTiming timing, Clock& clock);

    BoxSession& of(const QString& deviceId);

private:
    QPointer<BleCentral> m_central;
    BoxProtocolTiming m_timing;
    Clock& m_clock;
    std::map<QString, std::unique_ptr<BoxSession>> m_sessions;
};
