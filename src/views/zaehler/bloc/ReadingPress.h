#pragma once

#include "service/ReadingWrite.h"
#include "views/zaehler/bloc/HeldDeletion.h"

#include <optional>

// A press on the reading screen on its way to the service, with what the screen does once it
// is answered.
struct ReadingPress
{
    ReadingWrite write;
    // The row a deletion took off the list, put back when the service refuses.
    std::optional<HeldDeletion::Entry> shownRow;
    // Move on to the next meter once the save is kept.
    bool advance = false;
};
