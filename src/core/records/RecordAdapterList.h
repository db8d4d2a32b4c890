#pragma once

#include "store/TypeAdapter.h"

#include <memory>
#include <vector>

// The adapters of the nine record layouts, in the order their type ids were given. The store
// registers them; tools that only read and write stored values (the fuzz targets) do the same
// without a store.
std::vector<std::unique_ptr<TypeAdapter>> recordAdapterList();
