#pragma once

#include "common/Clock.h"

#include <QElapsedTimer>

// The real clock: precise Qt timers on the calling thread's event loop. Precise, because the
// box needs at least the whole pause and coarse timers may fire up to 5 % early.
class SystemClock : public Clock
{
public:
    SystemClock();

    // The one instance everything uses unless a test hands in its own clock.
    static SystemClock& instance();

    std::chrono::milliseconds now() const override;
    std::unique_ptr<Alarm> callAfter(std::chrono::milliseconds delay,
                                     std::function<void()> callback) override;

private:
    QElapsedTimer m_elapsed;
};
