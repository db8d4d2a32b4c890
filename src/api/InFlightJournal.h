#pragma once

#include "store/StoreValue.h"

class LocalStore;

// Posts whose request is on its way. A post is journalled durably before it is sent and
// cleared when it was answered or queued; one still here at the next start was in flight when
// the application died and goes into the offline queue, so it is sent again.
class InFlightJournal
{
public:
    static constexpr const char* boxName = "inFlightPosts";

    explicit InFlightJournal(LocalStore& store);

    qint64 record(const StoreValue& post);
    void clear(qint64 id);

    // Moves every journalled post into the offline queue; returns how many.
    static int recover(LocalStore& store);

private:
    LocalStore& m_store;
};
