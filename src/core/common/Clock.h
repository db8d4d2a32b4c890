#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Time as the waiting parts of the application see it: a monotonic "now" and alarms that call
// back from the event loop. Tests hand in a clock they move themselves, so pacing, deadlines
// and display times are checked without sleeping.
class Clock
{
public:
    // A pending call; destroying it cancels the call, also from inside the callback.
    class Alarm
    {
    public:
        virtual ~Alarm() = default;
    };

    virtual ~Clock() = default;

    // Monotonic; only differences mean something.
    virtual std::chrono::milliseconds now() const = 0;
    // Calls `callback` once `delay` has passed (at once for a delay of zero or less, but never
    // before this returns).
    [[nodiscard]] virtual std::unique_ptr<Alarm> callAfter(std::chrono::milliseconds delay,
                                                           std::function<void()> callback) = 0;
};
