#pragma once

#include "store/StoreRecovery.h"

#include <QString>

#include <vector>

class LocalStore;

// Carries the readable entries of list boxes from a damaged copy into the fresh store, row by
// row and through the same decoders as every read, each keeping its save order. An entry that
// cannot be read or decoded is logged by box and position, never by its content.
namespace StoreSalvage {
// Counts into `recovery`, whose damaged copy is read, what became of each box's entries.
void carryOver(StoreRecovery& recovery, LocalStore& fresh, const std::vector<QString>& boxes);
} // namespace StoreSalvage
