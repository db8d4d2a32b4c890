/*
 * Finds a key by a linear scan in write order and returns the value of the first matching entry.
 */
#include "StoreValue.h"

const StoreValue* StoreValue::find(const QString& key) const
{
    const auto* map = as<StoreMap>();
    if (!map) {
        return nullptr;
    }
    for (const auto& entry : *map) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}
