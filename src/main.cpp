#include "ZelvoraMain.h"
#include "app/FirstFrameReport.h"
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
    QQuickWindow* window = zelvora.start() ? zelvora.showRoot() : nullptr;
    if (!window) {
        return 1;
    }
    reportFirstFrameIfAsked(window);
    return app.exec();
}
