#pragma once

class PluginRegistry;

// Registers the nine platform plug-ins by name, in their fixed order.
void RegisterGeneratedPlugins(PluginRegistry& registry);
