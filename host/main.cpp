#include "HostStart.h"
#include "SimulatedBoxCentral.h"
#include "platform/PluginRegistry.h"
#include "platform/QtBleCentral.h"

#include <QBluetoothLocalDevice>
#include <QDebug>

int main(int argc, char* argv[])
{
    return runHost(argc, argv, [](PluginRegistry& plugins) {
        // Without an adapter (or when asked to) the demo talks to the simulated box. Probing
        // the adapter asks the system's Bluetooth service, so it waits for the first use of
        // the box.
        plugins.registerPluginFactory(BleCentral::pluginName, []() -> std::unique_ptr<QObject> {
            if (qEnvironmentVariableIntValue("ZELVORA_SIMULATED_BOX") == 1 ||
                !QBluetoothLocalDevice().isValid()) {
                qInfo().noquote() << "Using the simulated Zelvora.Box";
                return std::make_unique<SimulatedBoxCentral>();
            }
            return std::make_unique<QtBleCentral>();
        });
    });
}
