#pragma once

#include <functional>

class PluginRegistry;

// The start of the program on every host: what must precede the application object, the
// widgets application (the chart screens need one), the shared plug-ins and then the host's
// own, which replace shared ones registered under the same name; when that registration
// answers false the start stops there. Runs the application until it ends and returns the
// exit code.
int runHost(int argc, char* argv[],
            const std::function<bool(PluginRegistry&)>& registerHostPlugins);
