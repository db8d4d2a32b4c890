#include "BoxSimulatorModule.h"
#include "HostStart.h"
#include "app/StartProblemWindow.h"

#include <QCoreApplication>
#include <QDebug>

int main(int argc, char* argv[])
{
    return runHost(argc, argv, [](PluginRegistry& plugins) {
        // The radio's central, registered by every host, stays unless the simulated box is
        // asked for; a build without it says so and does not start.
        if (!BoxSimulatorModule::requested(QCoreApplication::arguments())) {
            return true;
        }
        const QString problem =
            BoxSimulatorModule::registerCentral(plugins, QCoreApplication::applicationDirPath());
        if (!problem.isEmpty()) {
            StartProblemWindow::show(problem);
            return false;
        }
        qInfo().noquote() << "Using the simulated Zelvora.Box";
        return true;
    });
}
