#include "GeneratedPluginRegistrant.h"
#include "ZelvoraMain.h"
#include "platform/PluginRegistry.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A widgets application: the chart screens need it.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVORA_VERSION));

    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    return runZelvora(app, plugins);
}
