#include "FrameClock.h"

#include <QMutexLocker>
#include <QQuickWindow>
#include <QThread>

FrameClock::FrameClock(QQuickWindow* window)
{
    m_timer.start();
    // Direct: the time is taken on the thread that renders, when it happens.
    m_syncConnection = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [this] { synchronising(); },
        Qt::DirectConnection);
    m_swapConnection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this, window] {
            m_renderThread = QThread::currentThread() != window->thread();
            swapped();
        },
        Qt::DirectConnection);
}

FrameClock::~FrameClock()
{
    QObject::disconnect(m_syncConnection);
    QObject::disconnect(m_swapConnection);
}

double FrameClock::nowMs() const
{
    return toMs(m_timer.nsecsElapsed());
}

void FrameClock::mark()
{
    // In this order: a late swap of an earlier frame can then not leave its time behind.
    m_markState = Marked;
    m_drawnNs = -1;
}

double FrameClock::drawnMs() const
{
    const qint64 ns = m_drawnNs;
    return ns < 0 ? -1 : toMs(ns);
}

void FrameClock::startRecording()
{
    QMutexLocker lock(&m_mutex);
    m_swapsNs.clear();
    m_recording = true;
}

std::vector<double> FrameClock::takeRecording()
{
    QMutexLocker lock(&m_mutex);
    m_recording = false;
    std::vector<double> swaps;
    for (const qint64 ns : m_swapsNs) {
        swaps.push_back(toMs(ns));
    }
    return swaps;
}

void FrameClock::synchronising()
{
    // The GUI thread is blocked while the scene is synchronised, so a mark is either wholly
    // before this frame's sync or after it.
    int expected = Marked;
    m_markState.compare_exchange_strong(expected, Synchronised);
}

void FrameClock::swapped()
{
    const qint64 now = m_timer.nsecsElapsed();
    int expected = Synchronised;
    if (m_markState.compare_exchange_strong(expected, Idle)) {
        m_drawnNs = now;
    }
    QMutexLocker lock(&m_mutex);
    if (m_recording) {
        m_swapsNs.push_back(now);
    }
}
