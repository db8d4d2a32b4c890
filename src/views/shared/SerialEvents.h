#pragma once

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <utility>

// The event queue of a state machine: events are handled one at a time, in arrival order, each
// to its end (including its waits) before the next starts. The owner may be destroyed while an
// event waits; the queue then stops without touching anything.
template <class Event> class SerialEvents
{
public:
    using Handler = std::function<QCoro::Task<>(Event)>;
    using BusyChanged = std::function<void(bool)>;

    SerialEvents(QObject* owner, Handler handler, BusyChanged busyChanged = nullptr)
        : m_owner(owner), m_handler(std::move(handler)), m_busyChanged(std::move(busyChanged))
    {}

    void add(Event event)
    {
        m_queue.push_back(std::move(event));
        if (!m_running) {
            drain();
        }
    }

    bool busy() const { return m_running; }

private:
    QCoro::Task<> drain()
    {
        const QPointer<QObject> owner(m_owner);
        setRunning(true);
        while (!m_queue.empty()) {
            Event event = std::move(m_queue.front());
            m_queue.pop_front();
            co_await m_handler(std::move(event));
            if (!owner) {
                co_return;
            }
        }
        setRunning(false);
    }

    void setRunning(bool running)
    {
        m_running = running;
        if (m_busyChanged) {
            m_busyChanged(running);
        }
    }

    QObject* m_owner;
    Handler m_handler;
    BusyChanged m_busyChanged;
    std::deque<Event> m_queue;
    bool m_running = false;
};
