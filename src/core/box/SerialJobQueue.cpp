/*
 * Runs queued jobs through one drain coroutine. The coroutine holds the queue's state by
 * shared_ptr, so it can keep going after the queue is destroyed.
 */
#include "box/SerialJobQueue.h"

#include <QDebug>

#include <exception>

SerialJobQueue::~SerialJobQueue()
{
    // Completing with false wakes each awaiting add. The running entry was already popped, so it
    // is not among these.
    for (Entry& entry : m_shared->entries) {
        entry.done->complete(false);
    }
    m_shared->entries.clear();
}

QCoro::Task<bool> SerialJobQueue::add(Job job)
{
    auto done = BlePendingResult<bool>::create();
    m_shared->entries.push_back({std::move(job), done});
    if (!m_shared->running) {
        m_shared->running = true;
        // Only one drain runs at a time, because running stays true until drain finds no entries
        // left.
        drain(m_shared);
    }
    co_return (co_await done->wait()).value_or(false);
}

QCoro::Task<> SerialJobQueue::drain(std::shared_ptr<Shared> shared)
{
    while (!shared->entries.empty()) {
        // Taken out before it runs, so the destructor cannot complete it a second time, and jobs
        // it adds go behind it.
        Entry entry = std::move(shared->entries.front());
        shared->entries.pop_front();
        try {
            co_await entry.job();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("JOB EXCEPTION: ") + QString::fromUtf8(e.what());
        }
        // True even when the job threw; the exception is only logged.
        entry.done->complete(true);
    }
    shared->running = false;
}
