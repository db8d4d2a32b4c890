#include "ZelvoraMain.h"
#include "app/ZelvoraApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>

int runZelvora(QGuiApplication& app, PluginRegistry& plugins)
{
    const QString settingsFile =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("zelvora.ini"));
    ZelvoraApplication zelvora(plugins, ServiceSettings::load(settingsFile, app.arguments()));
    if (!zelvora.start() || !zelvora.showRoot()) {
        return 1;
    }
    return app.exec();
}
