// The program of the Android and iOS hosts: the shared plug-ins, then the phone's own.
#include "GeneratedPluginRegistrant.h"
#include "PhonePlugins.h"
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
    // Registered under the same names, these replace the stand-ins.
    registerPhonePlugins(plugins);
    return runZelvora(app, plugins);
}
