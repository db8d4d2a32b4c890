/*
 * Decides from the command line or environment whether the simulated box is wanted. If it is,
 * loads it as a plug-in from the given folder and registers its central under the BLE central's
 * plug-in name. A failure comes back as a German message, not an exception.
 */
#include "BoxSimulatorModule.h"

#include "platform/PluginRegistry.h"
#include "system/BleCentralPlugin.h"

#include <QDir>
#include <QPluginLoader>

namespace BoxSimulatorModule {

namespace {
// The loader adds the platform's prefix and suffix (libzelvora_simulated_box.so).
const QString moduleName = QStringLiteral("zelvora_simulated_box");

QString notAvailable(const QString& reason)
{
    return QStringLiteral("Die simulierte Zelvora.Box wurde verlangt (%1 oder "
                          "ZELVORA_SIMULATED_BOX=1), ist in diesem Build aber nicht enthalten "
                          "(%2). Zelvora wird nicht gestartet.")
        .arg(QLatin1String(flag), reason);
}
} // namespace

bool requested(const QStringList& arguments)
{
    // The variable must read as the integer 1; an unset or non-numeric value counts as 0.
    return arguments.contains(QLatin1String(flag)) ||
           qEnvironmentVariableIntValue("ZELVORA_SIMULATED_BOX") == 1;
}

QString registerCentral(PluginRegistry& plugins, const QString& folder)
{
    QPluginLoader loader(QDir(folder).filePath(moduleName));
    auto* plugin = qobject_cast<BleCentralPlugin*>(loader.instance());
    if (!plugin) {
        // The loader's own error text becomes the reason in the message.
        return notAvailable(loader.errorString());
    }
    plugins.registerPlugin(QString::fromLatin1(BleCentral::pluginName), plugin->makeCentral());
    return {};
}

} // namespace BoxSimulatorModule
