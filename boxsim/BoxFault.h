#pragma once

// Ways the simulated box can misbehave, for tests of the application's failure handling.
// A fault stays until it is set back to None.
enum class BoxFault {
    None,
    InvalidBase64,       // the first answer chunk is not Base64
    InvalidUtf8,         // the first answer chunk decodes to bytes that are not UTF-8
    InvalidJson,         // the answer text is cut off in the middle of its JSON
    DisconnectMidAnswer, // the link drops on the read after the first answer chunk
    EndlessEndMark,      // the box never answers: every read shows the end mark "#"
    SlowReads,           // every read takes the central's slow-read delay
};
