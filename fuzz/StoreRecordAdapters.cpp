/*
 * On the first call, moves every adapter from recordAdapterList into one static registry and then
 * always returns that registry.
 */
#include "StoreRecordAdapters.h"

#include "records/RecordAdapterList.h"

const AdapterRegistry& storeRecordAdapters()
{
    static const AdapterRegistry adapters = [] {
        AdapterRegistry registry;
        for (auto& adapter : recordAdapterList()) {
            registry.registerAdapter(std::move(adapter));
        }
        return registry;
    }();
    return adapters;
}
