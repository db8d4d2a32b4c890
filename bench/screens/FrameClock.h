#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>

#include <atomic>
#include <vector>

class QQuickWindow;

// Times a window's frames on one clock, in milliseconds. With the threaded render loop the
// window's signals come from the render thread, so the shared state is atomic or locked.
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow* window);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    double nowMs() const;

    // After mark(), drawnMs() is the swap time of the first frame whose scene was synchronised
    // later than the mark, so it shows whatever the caller changed; -1 until it is swapped.
    void mark();
    double drawnMs() const;

    // Swap times between startRecording() and takeRecording().
    void startRecording();
    std::vector<double> takeRecording();

    bool swapsOnRenderThread() const { return m_renderThread; }

private:
    enum MarkState { Idle, Marked, Synchronised };

    void synchronising();
    void swapped();
    double toMs(qint64 ns) const { return double(ns) / 1e6; }

    QElapsedTimer m_timer;
    QMetaObject::Connection m_syncConnection;
    QMetaObject::Connection m_swapConnection;
    std::atomic<int> m_markState{Idle};
    std::atomic<qint64> m_drawnNs{-1};
    std::atomic<bool> m_renderThread{false};
    QMutex m_mutex;
    bool m_recording = false;
    std::vector<qint64> m_swapsNs;
};
