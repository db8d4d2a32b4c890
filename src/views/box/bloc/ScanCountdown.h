#pragma once

#include "common/Clock.h"

#include <chrono>
#include <functional>
#include <memory>

// The Scan tab's countdown: a tick every second moves the ring down by one twentieth; the tick
// after it reached zero starts it at 20 again and may poll the scan count. So the first poll
// comes one second after the start, then every 21 seconds.
class ScanCountdown
{
public:
    static constexpr int fullSeconds = 20;
    static constexpr std::chrono::milliseconds tick{1000};

    struct Callbacks
    {
        // The ring's animation from one share of the countdown to the next (fractions 0..1).
        std::function<void(double begin, double end)> animate;
        // Whether a poll may be made now, and the poll itself.
        std::function<bool()> mayPoll;
        std::function<void()> poll;
        std::function<void()> changed;
    };

    // `clock` must outlive the countdown.
    ScanCountdown(Clock& clock, Callbacks callbacks);

    // Starts (again) from the current position; a running countdown is replaced.
    void start();
    void stop();
    bool isTicking() const { return m_alarm != nullptr; }
    int secondsLeft() const { return m_secondsLeft; }
    // The ring exists: from now on the ticks animate it.
    void attachRing() { m_ringAttached = true; }

    // The share of the countdown in percent, rounded.
    static int calcProgress(int seconds);

private:
    void schedule();
    void onTick();

    Clock& m_clock;
    Callbacks m_callbacks;
    std::unique_ptr<Clock::Alarm> m_alarm;
    int m_secondsLeft = 0;
    bool m_ringAttached = false;
};
