#pragma once

class PluginRegistry;

// Registers what a phone has beyond the shared plug-ins: its own local notifications, file
// picker and share receiver (under the names the stand-ins had) and the camera scanner. Each
// phone host implements it.
void registerPhonePlugins(PluginRegistry& registry);
