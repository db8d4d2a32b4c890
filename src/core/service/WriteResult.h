#pragma once

// How a reading write ended, and how many posts wait in the offline queue afterwards.
struct WriteResult
{
    enum class Outcome {
        Accepted, // the service holds the value
        Refused,  // the service said no to this reading; nothing kept
        Queued,   // kept in the offline queue, sent later
        NotSaved  // neither sent nor kept: the local store failed
    };

    Outcome outcome = Outcome::NotSaved;
    int queued = 0;

    // The screen reports a save for these (the value is on the service or on its way).
    bool kept() const { return outcome == Outcome::Accepted || outcome == Outcome::Queued; }
};
