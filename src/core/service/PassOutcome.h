#pragma once

// Who started a resubmission pass: the reader (the home notice, the queue view, a take-over)
// hears how it went; a pass nobody asked for speaks only when it sent or was refused something.
enum class PassOrigin { User, Automatic };

// How a resubmission pass of the offline queue ended.
struct PassOutcome
{
    enum class Kind {
        Busy,         // another pass runs; this one did nothing
        Empty,        // nothing of this login queued
        Offline,      // the device has no network
        NotDelivered, // the service could not be reached, or the session is gone
        Completed     // every post was tried (or skipped as refused or superseded)
    };

    Kind kind = Kind::Busy;
    int accepted = 0;
    int refused = 0;
    // Posts in the queue after the pass, and how many of them a later pass would send (the
    // rest wait for the reader: refused).
    int waiting = 0;
    int sendable = 0;
    // Posts of other logins: untouched by this pass, they wait for their author's session.
    int otherLogins = 0;

    bool ran() const { return kind != Kind::Busy && kind != Kind::Empty; }
    bool reachedService() const { return kind == Kind::Completed; }
};
