#include "ZelvoraMain.h"
#include "app/ZelvoraApplication.h"

#include <QGuiApplication>
#include <QQuickWindow>

int runZelvora(QGuiApplication& app, PluginRegistry& plugins)
{
    ZelvoraApplication zelvora(plugins, ServiceSettings::load(app.arguments()));
    if (!zelvora.start() || !zelvora.showRoot()) {
        return 1;
    }
    return app.exec();
}
