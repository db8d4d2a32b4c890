#pragma once

#include <chrono>

// The pauses the box needs between the steps of a command, and the bounds that keep a command
// from running forever. Tests shorten them; the pauses are the protocol's own pacing.
struct BoxProtocolTiming
{
    std::chrono::milliseconds pauseBeforeEndMark{50};
    std::chrono::milliseconds pauseBeforeRead{100};
    std::chrono::milliseconds pauseBeforeFinalRead{50};
    std::chrono::milliseconds pauseBeforeRetry{3000};
    // A command that has not ended by then ends with nothing (a setting of the application).
    std::chrono::milliseconds commandDeadline{20000};
    // Consecutive failed read runs after which a command ends with nothing.
    int maxFailedReadRuns = 3;
};
