#pragma once

class HolderRegistry;

// The application-wide state holders, in their fixed order.
void registerApplicationHolders(HolderRegistry& holders);
