/*
 * Implements Clock on Qt. now() reads an elapsed timer started when the single instance is built.
 * Each alarm owns a single-shot QTimer that runs the callback.
 */
#include "SystemClock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
class TimerAlarm : public Clock::Alarm
{
public:
    TimerAlarm(std::chrono::milliseconds delay, std::function<void()> callback)
        : m_timer(new QTimer)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(true);
        // With the timer as the connection's context, the callback is disconnected once the timer
        // is deleted.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(callback));
        // Negative delays are clamped to zero; a zero-delay timer still fires from the event loop,
        // not inside this constructor.
        m_timer->start(std::max(delay, std::chrono::milliseconds{0}));
    }
    // The callback may destroy its own alarm: the timer goes once its signal has returned.
    ~TimerAlarm() override
    {
        // The QPointer is null if the timer is already gone, so a freed object is never touched.
        if (m_timer) {
            // Stops a call that has not fired yet from firing before the deferred deletion.
            m_timer->stop();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};
} // namespace

SystemClock::SystemClock()
{
    m_elapsed.start();
}

SystemClock& SystemClock::instance()
{
    // Created on first use, so the elapsed time counts from then, not from program start.
    static SystemClock clock;
    return clock;
}

std::chrono::milliseconds SystemClock::now() const
{
    return std::chrono::milliseconds(m_elapsed.elapsed());
}

std::unique_ptr<Clock::Alarm> SystemClock::callAfter(std::chrono::milliseconds delay,
                                                     std::function<void()> callback)
{
    return std::make_unique<TimerAlarm>(delay, std::move(callback));
}
