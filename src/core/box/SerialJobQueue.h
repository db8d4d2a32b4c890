#pragma once

#include "system/BlePendingResult.h"

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>

// A screen's queue of asynchronous jobs, run one at a time in the order added, each to its
// end before the next starts. Jobs not yet started when the queue is destroyed are dropped;
// the running one finishes on its own, so a job that uses its screen after a wait must check
// that the screen still exists (a QPointer taken before the wait).
class SerialJobQueue
{
public:
    using Job = std::function<QCoro::Task<>()>;

    SerialJobQueue() = default;
    SerialJobQueue(const SerialJobQueue&) = delete;
    SerialJobQueue& operator=(const SerialJobQueue&) = delete;
    ~SerialJobQueue();

    // Completes when the job has run (true) or was dropped with the queue (false). Awaiting it
    // is optional: the job runs either way.
    QCoro::Task<bool> add(Job job);

    bool isIdle() const { return !m_shared->running; }

private:
    struct Entry
    {
        Job job;
        std::shared_ptr<BlePendingResult<bool>> done;
    };
    struct Shared
    {
        std::deque<Entry> entries;
        bool running = false;
    };

    static QCoro::Task<> drain(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
