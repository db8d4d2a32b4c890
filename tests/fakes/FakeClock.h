#pragma once

#include "common/Clock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

// A clock that stands still until the test moves it. Alarms fire in the order they are due
// (equal times in the order set), each with "now" at its due time.
class FakeClock : public Clock
{
public:
    FakeClock();

    std::chrono::milliseconds now() const override { return m_state->now; }
    std::unique_ptr<Alarm> callAfter(std::chrono::milliseconds delay,
                                     std::function<void()> callback) override;

    // Moves time forward by `step`, firing every alarm due on the way, also those set by the
    // callbacks themselves.
    void advance(std::chrono::milliseconds step);
    // Moves to the earliest pending alarm and fires it (and all due with it); false when none
    // is pending.
    bool advanceToNextAlarm();
    int pendingAlarms() const { return int(m_state->alarms.size()); }

private:
    // Due time and order of setting.
    using Key = std::pair<std::chrono::milliseconds, std::uint64_t>;
    struct State
    {
        std::chrono::milliseconds now{0};
        std::uint64_t nextOrder = 0;
        std::map<Key, std::function<void()>> alarms;
    };

    bool fireFirstDueBy(std::chrono::milliseconds time);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
