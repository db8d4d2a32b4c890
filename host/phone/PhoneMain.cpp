// The program of the Android and iOS hosts: the shared plug-ins, then the phone's own.
#include "HostStart.h"
#include "PhonePlugins.h"

int main(int argc, char* argv[])
{
    return runHost(argc, argv, [](PluginRegistry& registry) {
        registerPhonePlugins(registry);
        return true;
    });
}
