#include "GeneratedPluginRegistrant.h"

#include "platform/BuildPackageInfo.h"
#include "platform/DesktopUrlLauncher.h"
#include "platform/InProcessNotifications.h"
#include "platform/NetworkInformationConnectivity.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "platform/QtBleCentral.h"
#include "platform/QtWindowControl.h"
#include "platform/StandardAppDirectories.h"
#include "platform/SystemTimeZone.h"
#include "platform/barcode/ImageFileBarcodeScanner.h"
#include "platform/credentials/KeychainCredentialStore.h"
#include "platform/filepicker/QuickDialogFilePicker.h"
#include "platform/share/InProcessShareReceiver.h"
#include "preferences/SettingsPreferences.h"

void RegisterGeneratedPlugins(PluginRegistry& registry)
{
    registry.registerPlugin(QtWindowControl::pluginName, std::make_unique<QtWindowControl>());
    registry.registerPlugin(NetworkInformationConnectivity::pluginName,
                            std::make_unique<NetworkInformationConnectivity>());
    // Its adapter is probed on the first use of the box screens, not at the start.
    registry.registerPluginFactory(QtBleCentral::pluginName,
                                   [] { return std::make_unique<QtBleCentral>(); });
    registry.registerPlugin(InProcessNotifications::pluginName,
                            std::make_unique<InProcessNotifications>());
    registry.registerPlugin(SystemTimeZone::pluginName, std::make_unique<SystemTimeZone>());
    registry.registerPlugin(BuildPackageInfo::pluginName, std::make_unique<BuildPackageInfo>());
    registry.registerPlugin(StandardAppDirectories::pluginName,
                            std::make_unique<StandardAppDirectories>());
    registry.registerPlugin(SettingsPreferences::pluginName,
                            std::make_unique<SettingsPreferences>());
    registry.registerPlugin(DesktopUrlLauncher::pluginName, std::make_unique<DesktopUrlLauncher>());

    // The facilities our own code provides where the platform has none of its own.
    registry.registerPlugin(KeychainCredentialStore::pluginName,
                            std::make_unique<KeychainCredentialStore>(QStringLiteral("Zelvora")));
    // The desktop has no camera to scan meters or logins with. The phone paths taken here
    // (ZELVORA_PLATFORM) decode a chosen picture instead; the phone hosts register the camera.
    if (Platform::flags().isMobile) {
        registry.registerPlugin(
            ImageFileBarcodeScanner::pluginName,
            std::make_unique<ImageFileBarcodeScanner>(ImageFileBarcodeScanner::fileDialog()));
    }
    registry.registerPlugin(InProcessShareReceiver::pluginName,
                            std::make_unique<InProcessShareReceiver>());
    registry.registerPlugin(QuickDialogFilePicker::pluginName,
                            std::make_unique<QuickDialogFilePicker>());
}
