/*
 * Runs the application side of the memory benchmark in this process. It clears the stored settings
 * and app data, starts the application under the GUI harness with 995 generated properties, logs
 * in as the administrator, opens the list tab and waits until the list counts 1000 rows. After the
 * given number of frames it prints "frames-drawn <rows>". It then keeps the event loop running
 * until its standard input ends, so the parent can read its memory while it is still alive.
 */
#include "LoggedInList.h"

#include "DrawnFrames.h"
#include "fixtures/DemoAccounts.h"
#include "gui/GuiHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {
// The administrator's five demo properties and 995 generated ones: exactly the list limit.
constexpr int generatedProperties = 995;
constexpr int listedProperties = 1000;

int failed(const char* why)
{
    std::fprintf(stderr, "bench_memory: %s\n", why);
    return 1;
}
} // namespace

int showLoggedInList(int frames)
{
    // A stored session would skip the login, a cached list the fetch.
    QSettings().clear();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();

    GuiHarness gui({QStringLiteral("--admin-properties"), QString::number(generatedProperties)});
    if (!gui.service.isRunning() || !gui.launch()) {
        return failed("the service or the application did not start");
    }
    if (!gui.logIn(DemoAccounts::admin.login, DemoAccounts::admin.password)) {
        return failed("login failed");
    }
    if (!gui.click(QStringLiteral("barItem_Ablesen")) ||
        !gui.waitForItem(QStringLiteral("lsList"))) {
        return failed("the property list is not shown");
    }
    // Reads the QML list's count property. This is 0 while the item is not found, so the wait
    // below keeps polling.
    const auto rows = [&] {
        QQuickItem* list = gui.item(QStringLiteral("lsList"));
        return list ? list->property("count").toInt() : 0;
    };
    if (!QTest::qWaitFor([&] { return rows() >= listedProperties; }, 60000)) {
        return failed("the list did not load its 1000 properties");
    }
    afterFramesDrawn(gui.window(), frames, [&] {
        std::printf("frames-drawn %d\n", rows());
        std::fflush(stdout);
    });
    // The benchmark closes the input when it has read the figures.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // A read of 0 (end of file) or -1 ends the run. The notifier is disabled first, because an
    // input at end of file stays readable and would keep firing. Any bytes read are dropped.
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    return 0;
}
