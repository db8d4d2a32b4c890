#include "WriteLane.h"

// Suspends the caller until release() hands it the turn; a free lane is taken at once.
struct WriteLane::TurnAwaiter
{
    WriteLane& lane;

    bool await_ready() const noexcept { return !lane.m_busy; }
    void await_suspend(std::coroutine_handle<> waiter) { lane.m_waiting.push_back(waiter); }
    void await_resume() noexcept { lane.m_busy = true; }
};

QCoro::Task<WriteLane::Turn> WriteLane::acquire()
{
    co_await TurnAwaiter{*this};
    co_return Turn(this);
}

void WriteLane::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The lane stays busy: the turn goes to the longest waiter and to nobody else, even when
    // it is taken and given back again before that waiter runs. It is resumed from the event
    // loop, never inside the destructor of the turn that ended.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    QMetaObject::invokeMethod(
        this, [next] { next.resume(); }, Qt::QueuedConnection);
}

void WriteLane::recordAccepted(const QString& readingKey, qint64 sequence)
{
    auto& newest = m_newestAccepted[readingKey];
    newest = std::max(newest, sequence);
}

bool WriteLane::superseded(const QString& readingKey, qint64 sequence) const
{
    return m_newestAccepted.value(readingKey, -1) > sequence;
}

#include "moc_WriteLane.cpp"
