#pragma once

class HolderRegistry;
class ZelvoraApplication;

// The application-wide state holders, in their fixed order. Holders that talk to the service
// or the store take what they need from the application when they are first looked up.
void registerApplicationHolders(HolderRegistry& holders, ZelvoraApplication& application);
