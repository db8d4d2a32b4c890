#pragma once

class LocalStore;

// Teaches the store the nine record layouts, in their fixed order.
void registerRecordAdapters(LocalStore& store);
