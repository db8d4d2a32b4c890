#pragma once

#include "store/TypeAdapter.h"

#include <memory>
#include <typeindex>
#include <vector>

// The record adapters the store knows, in the order they were registered.
class AdapterRegistry
{
public:
    // Throws StoreError when the type id or the record type is taken by another adapter.
    void registerAdapter(std::unique_ptr<TypeAdapter> adapter);

    const TypeAdapter* byTypeId(int typeId) const;
    const TypeAdapter* byRecordType(std::type_index type) const;
    std::vector<int> typeIds() const;

private:
    std::vector<std::unique_ptr<TypeAdapter>> m_adapters;
};
