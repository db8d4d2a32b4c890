#pragma once

#include "store/StoreValue.h"

#include <nlohmann/json.hpp>

// Queued request bodies are kept as store maps; these keep key order and integer/real types.
// Both throw StoreError for a value nested deeper than StoreReader::maxDepth.
// Throws StoreError for an integer beyond the 64 bits of a stored integer.
StoreValue storeValueFromJson(const nlohmann::ordered_json& json);
// Throws StoreError for a record value, which has no JSON form.
nlohmann::ordered_json storeValueToJson(const StoreValue& value);
