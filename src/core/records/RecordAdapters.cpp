/*
 * Hands each adapter from recordAdapterList to the store in the list's order, passing ownership.
 */
#include "RecordAdapters.h"

#include "records/RecordAdapterList.h"
#include "store/LocalStore.h"

void registerRecordAdapters(LocalStore& store)
{
    for (auto& adapter : recordAdapterList()) {
        store.registerAdapter(std::move(adapter));
    }
}
