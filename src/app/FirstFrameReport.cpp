/*
 * Only when ZELVORA_REPORT_FIRST_FRAME is exactly 1, a handler on the window's frameSwapped signal
 * takes a steady-clock timestamp at the first swap, prints it, flushes stdout and asks the
 * application to quit.
 */
#include "FirstFrameReport.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

void reportFirstFrameIfAsked(QQuickWindow* window)
{
    if (qEnvironmentVariableIntValue("ZELVORA_REPORT_FIRST_FRAME") != 1) {
        return;
    }
    // The lambda is copied into the connection, so a shared flag is the one state all later swaps
    // see; test_and_set lets only the first swap through.
    auto reported = std::make_shared<std::atomic_flag>();
    // Direct: the time is taken on the thread that swapped, when it swapped.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [reported] {
            if (reported->test_and_set()) {
                return;
            }
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            // Queued, so quit runs from the application's event loop rather than inside the swap
            // on whichever thread emitted it.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
