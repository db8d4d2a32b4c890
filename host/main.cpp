#include "GeneratedPluginRegistrant.h"
#include "SimulatedBoxCentral.h"
#include "ZelvoraMain.h"
#include "platform/PluginRegistry.h"
#include "views/consumption/bloc/ConsumptionPortal.h"

#include <QApplication>
#include <QBluetoothLocalDevice>
#include <QDebug>

int main(int argc, char* argv[])
{
    ConsumptionPortal::prepareWebView();
    // A widgets application: the chart screens need it.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVORA_VERSION));

    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    // Without an adapter (or when asked to) the demo talks to the simulated box.
    if (qEnvironmentVariableIntValue("ZELVORA_SIMULATED_BOX") == 1 ||
        !QBluetoothLocalDevice().isValid()) {
        qInfo().noquote() << "Using the simulated Zelvora.Box";
        plugins.registerPlugin(SimulatedBoxCentral::pluginName,
                               std::make_unique<SimulatedBoxCentral>());
    }
    return runZelvora(app, plugins);
}
