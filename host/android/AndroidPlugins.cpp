/*
 * Implements registerPhonePlugins for Android. It registers one instance each of the Android
 * notifications, camera barcode scanner, Android file picker and Android share receiver under
 * their interfaces' plugin names, and the registry receives each as a unique_ptr.
 */
#include "AndroidFilePicker.h"
#include "AndroidNotifications.h"
#include "AndroidShareReceiver.h"
#include "PhonePlugins.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/CameraBarcodeScanner.h"

void registerPhonePlugins(PluginRegistry& registry)
{
    registry.registerPlugin(LocalNotifications::pluginName,
                            std::make_unique<AndroidNotifications>());
    registry.registerPlugin(BarcodeScanner::pluginName, std::make_unique<CameraBarcodeScanner>());
    registry.registerPlugin(FilePicker::pluginName, std::make_unique<AndroidFilePicker>());
    registry.registerPlugin(ShareReceiver::pluginName, std::make_unique<AndroidShareReceiver>());
}
