#pragma once

#include "store/AdapterRegistry.h"

// The record adapters the application registers, for reading and writing stored records
// outside a store.
const AdapterRegistry& storeRecordAdapters();
