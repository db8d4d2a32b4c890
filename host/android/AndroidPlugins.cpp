#include "AndroidNotifications.h"
#include "PhonePlugins.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/CameraBarcodeScanner.h"

void registerPhonePlugins(PluginRegistry& registry)
{
    registry.registerPlugin(LocalNotifications::pluginName,
                            std::make_unique<AndroidNotifications>());
    registry.registerPlugin(BarcodeScanner::pluginName, std::make_unique<CameraBarcodeScanner>());
}
