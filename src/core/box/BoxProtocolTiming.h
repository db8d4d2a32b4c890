#pragma once

#include <chrono>

// The pauses the box needs between the steps of a command, and the bounds that keep a command
// from waiting forever. Tests shorten them; the pauses are the protocol's own pacing.
struct BoxProtocolTiming
{
    std::chrono::milliseconds pauseBeforeEndMark{50};
    std::chrono::milliseconds pauseBeforeRead{100};
    std::chrono::milliseconds pauseBeforeFinalRead{50};
    std::chrono::milliseconds pauseBeforeRetry{3000};
    // A command ends with nothing once the link has made no progress for this long: no write
    // completed and no new answer chunk arrived ("#" is no progress: a box that never answers
    // shows it forever; nor is the chunk just read, read again: a box may keep its last chunk
    // on the characteristic). A long answer on a slow link may take longer in all, as long as
    // it keeps coming. A setting of the application.
    std::chrono::milliseconds silenceLimit{20000};
    // A command ends with nothing once it has run this long in all, however steadily its
    // answer keeps coming, so that a box talking without end cannot hold its characteristic
    // and the screens waiting behind it. The longest real answer, 500 meters on a slow link
    // (239 reads of 150 ms), takes about 36 s.
    std::chrono::milliseconds commandLimit{180000};
    // Consecutive failed read runs after which a command ends with nothing.
    int maxFailedReadRuns = 3;
};
