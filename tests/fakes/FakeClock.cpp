/*
 * Keeps FakeClock's alarms in a map ordered by due time and then by setting order. The map sits in
 * shared state so that alarm handles can remove their own entry, and the advance functions pop and
 * run due entries one at a time.
 */
#include "FakeClock.h"

namespace {
class FakeAlarm : public Clock::Alarm
{
public:
    using Cancel = std::function<void()>;
    explicit FakeAlarm(Cancel cancel) : m_cancel(std::move(cancel)) {}
    ~FakeAlarm() override { m_cancel(); }

private:
    Cancel m_cancel;
};
} // namespace

FakeClock::FakeClock() = default;

std::unique_ptr<Clock::Alarm> FakeClock::callAfter(std::chrono::milliseconds delay,
                                                   std::function<void()> callback)
{
    // A negative delay counts as zero, so no alarm is due before now, and the order counter keeps
    // equal due times apart in the order they were set.
    const Key key{m_state->now + std::max(delay, std::chrono::milliseconds{0}),
                  m_state->nextOrder++};
    m_state->alarms.emplace(key, std::move(callback));
    // The handle holds only a weak pointer, so destroying it after the clock is gone does nothing,
    // and destroying it after the alarm fired finds no key to erase.
    return std::make_unique<FakeAlarm>([weak = std::weak_ptr<State>(m_state), key] {
        if (const auto state = weak.lock()) {
            state->alarms.erase(key);
        }
    });
}

bool FakeClock::fireFirstDueBy(std::chrono::milliseconds time)
{
    auto first = m_state->alarms.begin();
    if (first == m_state->alarms.end() || first->first.first > time) {
        return false;
    }
    m_state->now = first->first.first;
    // Taken out first: the callback may destroy its alarm or set new ones.
    const auto callback = std::move(first->second);
    m_state->alarms.erase(first);
    callback();
    return true;
}

void FakeClock::advance(std::chrono::milliseconds step)
{
    const auto target = m_state->now + step;
    while (fireFirstDueBy(target)) {
    }
    m_state->now = target;
}

bool FakeClock::advanceToNextAlarm()
{
    if (m_state->alarms.empty()) {
        return false;
    }
    // Everything due at that same time fires, including zero-delay alarms set by the callbacks,
    // since those are due at the new now.
    const auto due = m_state->alarms.begin()->first.first;
    while (fireFirstDueBy(due)) {
    }
    return true;
}
