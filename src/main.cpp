/*
 * Starts the application. It loads service settings from the program arguments and stops with a
 * problem window when they are unusable. Otherwise it installs German translations, starts the
 * application object, shows its root window and enters the event loop.
 */
#include "ZelvoraMain.h"
#include "app/FirstFrameReport.h"
#include "app/QtTranslationLoader.h"
#include "app/StartProblemTexts.h"
#include "app/StartProblemWindow.h"
#include "app/ZelvoraApplication.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>

int runZelvora(QGuiApplication& app, PluginRegistry& plugins)
{
    ServiceSettings settings = ServiceSettings::load(app.arguments());
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        qCritical().noquote() << "Start stopped:" << problem;
        // The address shown to the user has its user name and password removed.
        return StartProblemWindow::show(StartProblemTexts::unusableServiceAddress(
            QUrl(settings.mainUrl, QUrl::TolerantMode).toString(QUrl::RemoveUserInfo)));
    }
    QtTranslationLoader::installGerman(app);
    ZelvoraApplication zelvora(plugins, std::move(settings));
    // showRoot runs only after start succeeded, so either failure leaves window null and leads to
    // the start problem window.
    QQuickWindow* window = zelvora.start() ? zelvora.showRoot() : nullptr;
    if (!window) {
        return StartProblemWindow::show(zelvora.startProblem());
    }
    reportFirstFrameIfAsked(window);
    return app.exec();
}
