#pragma once

class PluginRegistry;

// Registers what a phone has beyond the shared plug-ins: its own local notifications (under
// the name the in-process stand-in had) and the camera scanner. Each phone host implements it.
void registerPhonePlugins(PluginRegistry& registry);
