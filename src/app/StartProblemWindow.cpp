/*
 * Shows a start failure and always returns exit code 1. The text is first logged as critical, and
 * an empty problem is replaced by a generic message that points to the log. When a GUI application
 * exists, a QML window showing the text is loaded. A local event loop then blocks until that
 * window is hidden. Under --self-test the window closes itself after its first frame and logs the
 * text it displayed.
 */
#include "StartProblemWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace StartProblemWindow {

namespace {
constexpr int exitCode = 1;

// Under --self-test: what the window shows, read back from it once drawn, then closed.
void closeWhenDrawn(QQuickWindow* window)
{
    // Single-shot and queued: this runs once, from the event loop, after the first swap, so the
    // label already exists and closing does not happen inside the swap signal.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            const auto* label = window->findChild<QQuickItem*>(QStringLiteral("startProblemText"));
            qInfo().noquote() << "Start problem window shown:"
                              << (label ? label->property("text").toString() : QString());
            window->close();
        },
        Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
}
} // namespace

int show(const QString& problem)
{
    const QString text = problem.isEmpty() ? QStringLiteral("Zelvora kann nicht starten. "
                                                            "Einzelheiten stehen im Protokoll.")
                                           : problem;
    qCritical().noquote() << text;
    // Without a GUI application no window can be created, so the log line is the only output.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return exitCode;
    }
    // An explicit QT_QUICK_CONTROLS_STYLE wins; the style has to be set before the engine loads
    // any QML.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("problemText"), text}});
    engine.load(QUrl(QStringLiteral("qrc:/Zelvora/app/qml/StartProblemWindow.qml")));
    const auto roots = engine.rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        // The log line above is all that can be given.
        return exitCode;
    }
    QEventLoop untilClosed;
    // Closing the window hides it, which emits visibleChanged(false) and ends the loop.
    QObject::connect(window, &QWindow::visibleChanged, &untilClosed, [&untilClosed](bool visible) {
        if (!visible) {
            untilClosed.quit();
        }
    });
    if (QCoreApplication::arguments().contains(QLatin1String("--self-test"))) {
        closeWhenDrawn(window);
    }
    window->show();
    // Blocks here in a nested event loop until the window is hidden.
    untilClosed.exec();
    return exitCode;
}

} // namespace StartProblemWindow
