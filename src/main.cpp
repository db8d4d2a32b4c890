#include "ZelvoraMain.h"
#include "app/QtTranslationLoader.h"
#include "app/ZelvoraApplication.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQuickWindow>

int runZelvora(QGuiApplication& app, PluginRegistry& plugins)
{
    ServiceSettings settings = ServiceSettings::load(app.arguments());
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        qCritical().noquote() << "Start stopped:" << problem;
        return 1;
    }
    QtTranslationLoader::installGerman(app);
    ZelvoraApplication zelvora(plugins, std::move(settings));
    if (!zelvora.start() || !zelvora.showRoot()) {
        return 1;
    }
    return app.exec();
}
