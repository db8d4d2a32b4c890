#pragma once

#include "fakes/FakeClock.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Drives a task whose waiting is all on a FakeClock: whatever the event loop has to do is done
// first, and only then is the clock moved to its next alarm.
namespace FakeClockRun {

// Lets queued resumptions run; several rounds, since each may queue the next.
inline void settle()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents();
    }
}

template <class T> using Outcome = std::shared_ptr<std::optional<T>>;

template <class T> QCoro::Task<> keep(QCoro::Task<T> task, Outcome<T> outcome)
{
    *outcome = co_await std::move(task);
}

// Starts `task` and runs it up to its first wait on the clock; the outcome fills once it ends.
template <class T> Outcome<T> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<std::optional<T>>();
    keep(std::move(task), outcome);
    settle();
    return outcome;
}

// Moves the clock from alarm to alarm until the task has ended; empty when it waits with no
// alarm left, that is, it would hang.
template <class T> std::optional<T> finish(FakeClock& clock, const Outcome<T>& outcome)
{
    while (!*outcome && clock.advanceToNextAlarm()) {
        settle();
    }
    return *outcome;
}

template <class T> std::optional<T> run(FakeClock& clock, QCoro::Task<T> task)
{
    return finish(clock, start(std::move(task)));
}

} // namespace FakeClockRun
