#pragma once

#include "common/Clock.h"
#include "system/BlePendingResult.h"

#include <QCoro/QCoroTask>

#include <chrono>

// A wait on the given clock that yields to the event loop; the clock must outlive it.
inline QCoro::Task<> pauseFor(Clock& clock, std::chrono::milliseconds duration)
{
    auto done = BlePendingResult<bool>::create();
    const auto alarm = clock.callAfter(duration, [done] { done->complete(true); });
    co_await done->wait();
}
