#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A result that arrives once, from a signal handler or another task, and is awaited by one
// coroutine. Unlike awaiting a signal it cannot hang when the emitting object goes away: its
// owner completes it, or its time-out does. The waiter always resumes from the event loop, never
// inside the handler that completed it, so the handler's object may be deleted by the waiter.
template <class T> class BlePendingResult : public std::enable_shared_from_this<BlePendingResult<T>>
{
public:
    static std::shared_ptr<BlePendingResult> create()
    {
        return std::shared_ptr<BlePendingResult>(new BlePendingResult);
    }

    bool isDone() const { return m_done; }

    // The first completion wins; later ones are ignored. An empty value means "no result".
    void complete(std::optional<T> value)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_value = std::move(value);
        if (m_timer) {
            m_timer->stop();
        }
        if (m_waiter) {
            resumeLater();
        }
    }

    // Awaits the result; empty when `timeout` passes first. A negative time-out never passes.
    auto wait(std::chrono::milliseconds timeout = std::chrono::milliseconds{-1})
    {
        if (timeout.count() >= 0 && !m_done) {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(),
                             [this] { complete(std::nullopt); });
            m_timer->start(timeout);
        }
        return Awaiter{this->shared_from_this()};
    }

private:
    struct Awaiter
    {
        std::shared_ptr<BlePendingResult> state;

        bool await_ready() const noexcept { return state->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { state->m_waiter = waiter; }
        std::optional<T> await_resume() { return std::move(state->m_value); }
    };

    BlePendingResult() = default;

    void resumeLater()
    {
        auto waiter = std::exchange(m_waiter, {});
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiter, keepAlive = this->shared_from_this()] { waiter.resume(); },
            Qt::QueuedConnection);
    }

    bool m_done = false;
    std::optional<T> m_value;
    std::coroutine_handle<> m_waiter;
    std::unique_ptr<QTimer> m_timer;
};
