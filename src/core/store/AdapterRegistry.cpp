/*
 * Keeps the store's type adapters in registration order and finds them by linear search, either by
 * numeric type id or by C++ record type. The lookups return null when nothing matches.
 */
#include "AdapterRegistry.h"

#include "store/StoreError.h"

#include <string>

void AdapterRegistry::registerAdapter(std::unique_ptr<TypeAdapter> adapter)
{
    // Ids must fit 0 to 255, so 256 or -1 throws before the list is searched.
    if (adapter->typeId() < 0 || adapter->typeId() > 255) {
        throw StoreError("Type id out of range: " + std::to_string(adapter->typeId()));
    }
    for (const auto& known : m_adapters) {
        // An adapter equal to one already known is silently skipped, so registering the same
        // adapter twice is harmless.
        if (*known == *adapter) {
            return;
        }
        // Only a different adapter that shares either key is a conflict; sharing one key is enough
        // to throw.
        if (known->typeId() == adapter->typeId() || known->recordType() == adapter->recordType()) {
            throw StoreError("Type id " + std::to_string(adapter->typeId()) +
                             " conflicts with an adapter already registered");
        }
    }
    m_adapters.push_back(std::move(adapter));
}

const TypeAdapter* AdapterRegistry::byTypeId(int typeId) const
{
    for (const auto& adapter : m_adapters) {
        if (adapter->typeId() == typeId) {
            return adapter.get();
        }
    }
    return nullptr;
}

const TypeAdapter* AdapterRegistry::byRecordType(std::type_index type) const
{
    for (const auto& adapter : m_adapters) {
        if (adapter->recordType() == type) {
            return adapter.get();
        }
    }
    return nullptr;
}

std::vector<int> AdapterRegistry::typeIds() const
{
    std::vector<int> ids;
    for (const auto& adapter : m_adapters) {
        ids.push_back(adapter->typeId());
    }
    return ids;
}
