#pragma once

#include <QObject>
#include <QQuickWindow>

#include <functional>
#include <memory>

// Asks the window for one frame after another and calls `done` on the GUI thread once `count`
// frames were swapped, so a figure taken then includes what drawing costs.
inline void afterFramesDrawn(QQuickWindow* window, int count, std::function<void()> done)
{
    auto swapped = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: with the threaded render loop the signal comes from the render thread.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, count, swapped, connection, done = std::move(done)] {
            if (++*swapped < count) {
                window->update();
                return;
            }
            QObject::disconnect(*connection);
            done();
        },
        Qt::QueuedConnection);
    window->update();
}
