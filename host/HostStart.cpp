/*
 * Prepares the web view and the texture atlas, builds the application with its names and version,
 * registers the shared and then the host plug-ins, and runs runZelvora.
 */
#include "HostStart.h"

#include "GeneratedPluginRegistrant.h"
#include "ZelvoraMain.h"
#include "app/TextureAtlasSize.h"
#include "platform/PluginRegistry.h"
#include "platform/WebViewPreparation.h"

#include <QApplication>

int runHost(int argc, char* argv[], const std::function<bool(PluginRegistry&)>& registerHostPlugins)
{
    prepareWebView();
    limitTextureAtlasSize();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVORA_VERSION));

    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    // Stopping here returns 1 without running the application.
    if (!registerHostPlugins(plugins)) {
        return 1;
    }
    return runZelvora(app, plugins);
}
