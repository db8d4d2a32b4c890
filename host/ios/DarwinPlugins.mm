#include "DarwinFilePicker.h"
#include "DarwinNotifications.h"
#include "DarwinShareReceiver.h"
#include "PhonePlugins.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/CameraBarcodeScanner.h"

void registerPhonePlugins(PluginRegistry& registry)
{
    registry.registerPlugin(LocalNotifications::pluginName,
                            std::make_unique<DarwinNotifications>());
    registry.registerPlugin(BarcodeScanner::pluginName, std::make_unique<CameraBarcodeScanner>());
    registry.registerPlugin(FilePicker::pluginName, std::make_unique<DarwinFilePicker>());
    registry.registerPlugin(ShareReceiver::pluginName, std::make_unique<DarwinShareReceiver>());
}
