#pragma once

#include "store/StoreValue.h"

#include <optional>

class LocalStore;

// Posts between the press and their answer. A post is journalled durably the moment the user
// presses, before anything waits, and cleared once it was answered or queued; one still here
// at the next start was under way when the application died and goes into the offline queue.
class InFlightJournal
{
public:
    static constexpr const char* boxName = "inFlightPosts";

    struct Entry
    {
        qint64 id;
        // The save order of the press; the queued post keeps it.
        qint64 sequence;
    };

    explicit InFlightJournal(LocalStore& store);

    // Throws StoreError when the post cannot be written.
    Entry record(const StoreValue& post);
    void clear(qint64 id);

    // Moves every journalled post into the offline queue, keeping its save order; returns how
    // many were not already queued.
    static int recover(LocalStore& store);

private:
    LocalStore& m_store;
};
