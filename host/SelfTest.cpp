// "Zelvora --self-test": starts as usual, exits 0 once the login screen has been drawn, or
// 1 when a QML warning came first or it never appeared. Lets a packaging check prove that an
// installed program finds every library and QML module it needs, without a display or a user.
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int pollMs = 100;
// A cold start on a loaded build machine.
constexpr int giveUpMs = 60000;

QtMessageHandler previousHandler = nullptr;
bool qmlWarned = false;

void noteQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (message.startsWith(QLatin1String("qrc:")) || message.startsWith(QLatin1String("file:")))) {
        qmlWarned = true;
    }
    previousHandler(type, context, message);
}

bool showsVisibleItem(QQuickItem* item, const QString& name)
{
    if (!item || !item->isVisible()) {
        return false;
    }
    if (item->objectName() == name) {
        return true;
    }
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](QQuickItem* child) { return showsVisibleItem(child, name); });
}

void finish()
{
    if (qmlWarned) {
        qCritical().noquote() << "Self-test failed: QML warnings while starting";
        QCoreApplication::exit(1);
        return;
    }
    qInfo().noquote() << "Self-test passed: login screen shown";
    QCoreApplication::exit(0);
}

void watchForLoginScreen()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll] {
        const auto windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick && showsVisibleItem(quick->contentItem(), QStringLiteral("loginScreen"))) {
                poll->stop();
                // Shown is not yet drawn: the next frame proves the scene graph works too.
                QObject::connect(quick, &QQuickWindow::frameSwapped, qApp, finish,
                                 Qt::SingleShotConnection);
                quick->update();
                return;
            }
        }
    });
    poll->start(pollMs);
    QTimer::singleShot(giveUpMs, qApp, [] {
        qCritical().noquote() << "Self-test failed: no login screen after" << giveUpMs << "ms";
        QCoreApplication::exit(1);
    });
}

void armSelfTest()
{
    if (!QCoreApplication::arguments().contains(QLatin1String("--self-test"))) {
        return;
    }
    previousHandler = qInstallMessageHandler(noteQmlWarnings);
    // The event loop runs once the host has built the application and its root screen.
    QTimer::singleShot(0, qApp, watchForLoginScreen);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(armSelfTest)
