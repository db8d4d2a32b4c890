/*
 * Runs the countdown as a self-rearming alarm; each tick either counts down and animates or resets
 * to full and may poll, then reports a change.
 */
#include "views/box/bloc/ScanCountdown.h"

#include <cmath>

ScanCountdown::ScanCountdown(Clock& clock, Callbacks callbacks)
    : m_clock(clock), m_callbacks(std::move(callbacks))
{}

int ScanCountdown::calcProgress(int seconds)
{
    // Example: 15 of 20 seconds gives 75; 0 gives 0.
    return int(std::lround(double(seconds) / fullSeconds * 100.0));
}

void ScanCountdown::start()
{
    schedule();
}

void ScanCountdown::stop()
{
    // Dropping the alarm ends the ticking; isTicking then reads false.
    m_alarm.reset();
}

void ScanCountdown::schedule()
{
    m_alarm = m_clock.callAfter(tick, [this] { onTick(); });
}

void ScanCountdown::onTick()
{
    // Re-armed first: a poll may stop the countdown from inside its callback.
    schedule();
    // Until a ring is attached, every tick resets to 20 and may poll.
    if (m_secondsLeft > 0 && m_ringAttached) {
        const int before = m_secondsLeft--;
        if (m_callbacks.animate) {
            m_callbacks.animate(calcProgress(before) / 100.0, calcProgress(m_secondsLeft) / 100.0);
        }
    } else {
        m_secondsLeft = fullSeconds;
        if (m_callbacks.mayPoll && m_callbacks.mayPoll() && m_callbacks.poll) {
            m_callbacks.poll();
        }
    }
    if (m_callbacks.changed) {
        m_callbacks.changed();
    }
}
