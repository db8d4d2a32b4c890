/*
 * Decides when the injected pass runner is called. Events go through trigger, which refuses
 * without a session or while a pass runs, and the single-shot timer armed by schedule feeds the
 * same path. run marks the scheduler busy, awaits the pass and updates the failure count from the
 * outcome. It then asks schedule for another pass when posts remain or when another pass held the
 * gate.
 */
#include "ResubmissionScheduler.h"

#include "system/Connectivity.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

ResubmissionScheduler::ResubmissionScheduler(Connectivity& connectivity, PassRunner runPass,
                                             Timing timing, QObject* parent)
    : QObject(parent), m_connectivity(connectivity), m_runPass(std::move(runPass)), m_timing(timing)
{
    // Single-shot: each arming comes from schedule, so one arming never fires twice.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { trigger("timer"); });
    // Coming online resets the back-off and tries at once; going offline drops the pending timer.
    connect(&connectivity, &Connectivity::connectedChanged, this, [this](bool connected) {
        if (connected) {
            m_failures = 0;
            trigger("network back");
        } else {
            m_timer.stop();
        }
    });
}

void ResubmissionScheduler::setSessionValid(bool valid)
{
    // Repeating the same state must not reset the back-off.
    if (valid == m_sessionValid) {
        return;
    }
    m_sessionValid = valid;
    m_failures = 0;
    if (valid) {
        trigger("session opened");
    } else {
        m_timer.stop();
    }
}

void ResubmissionScheduler::setForeground(bool foreground)
{
    if (foreground == m_foreground) {
        return;
    }
    m_foreground = foreground;
    if (foreground) {
        trigger("foreground");
    } else if (m_timer.isActive()) {
        // Restarts the countdown from now, with the pause recomputed against the background limit.
        schedule(); // the longer background pause applies from now
    }
}

void ResubmissionScheduler::readingQueued()
{
    m_failures = 0;
    if (!m_running) {
        schedule();
    }
}

// With the default timing and three failures, the background pause grows 30 s, 60 s, 120 s, 240 s;
// in the foreground the loop stops at 60 s. Stopping at the limit keeps large failure counts from
// overflowing.
std::chrono::milliseconds ResubmissionScheduler::nextPause() const
{
    const auto longest = m_foreground ? m_timing.longestForeground : m_timing.longestBackground;
    auto pause = m_timing.first;
    for (int i = 0; i < m_failures && pause < longest; ++i) {
        pause *= 2;
    }
    return std::min(pause, longest);
}

void ResubmissionScheduler::trigger(const char* why)
{
    if (!m_sessionValid || m_running) {
        return;
    }
    run(why);
}

QCoro::Task<> ResubmissionScheduler::run(const char* why)
{
    // The scheduler may be destroyed while the pass is awaited; then nothing of it is touched.
    const QPointer<ResubmissionScheduler> self(this);
    // Set before the await so that events during the pass return in trigger; the timer stops so it
    // cannot start a second pass.
    m_running = true;
    m_timer.stop();
    const PassOutcome outcome = co_await m_runPass();
    if (!self) {
        co_return;
    }
    m_running = false;
    switch (outcome.kind) {
    case PassOutcome::Kind::Completed:
        m_failures = 0;
        break;
    case PassOutcome::Kind::NotDelivered:
        ++m_failures;
        break;
    case PassOutcome::Kind::Busy:
    case PassOutcome::Kind::Empty:
    case PassOutcome::Kind::Offline:
        break;
    }
    if (outcome.ran()) {
        qInfo().noquote() << "Automatic resubmission (" << why << "):" << outcome.accepted
                          << "sent," << outcome.waiting << "waiting";
    }
    // Busy: the other pass's author decides; it may have left posts for the timer.
    const bool more =
        outcome.kind == PassOutcome::Kind::Busy || (outcome.ran() && outcome.sendable > 0);
    if (more) {
        schedule();
    }
    emit passFinished(outcome);
}

void ResubmissionScheduler::schedule()
{
    // Offline, the network's return starts the next pass.
    if (!m_sessionValid || !m_connectivity.isConnected()) {
        m_timer.stop();
        return;
    }
    m_timer.start(nextPause());
}

#include "moc_ResubmissionScheduler.cpp"
