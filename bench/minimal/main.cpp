// The floor the application is measured against: a QApplication (the application needs one
// for its charts) with one QQmlApplicationEngine showing one window of Material controls.
//   ZELVORA_REPORT_FIRST_FRAME=1   prints the first frame's time and ends, as the application
//   --frames <n>                   prints "frames-drawn" after n frames and keeps running
#include "DrawnFrames.h"
#include "app/FirstFrameReport.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/ZelvoraMinimal/Main.qml")));
    const auto roots = engine.rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        std::fprintf(stderr, "bench_minimal_app: the window could not be created\n");
        return 1;
    }
    reportFirstFrameIfAsked(window);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--frames"));
        at >= 0 && at + 1 < arguments.size()) {
        afterFramesDrawn(window, arguments.at(at + 1).toInt(), [] {
            std::printf("frames-drawn\n");
            std::fflush(stdout);
        });
    }
    return app.exec();
}
