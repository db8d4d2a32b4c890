#pragma once

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>

// A screen holder's box commands, run one at a time in the order queued, each to its end before
// the next starts. The queue goes with its holder: the commands not started yet are dropped then
// and never run, and nothing of the queue is left waiting. The running command is not cut off
// (the box is mid-answer); it must check that its holder still exists after every wait, and
// the queue ends with it.
class BoxCommandQueue
{
public:
    using Command = std::function<QCoro::Task<>()>;

    BoxCommandQueue() = default;
    BoxCommandQueue(const BoxCommandQueue&) = delete;
    BoxCommandQueue& operator=(const BoxCommandQueue&) = delete;
    ~BoxCommandQueue();

    // Starts the command at once when none runs.
    void add(Command command);
    // The commands queued, the running one included.
    int pendingCount() const;

private:
    struct Shared
    {
        std::deque<Command> waiting;
        bool running = false;
        bool closed = false;
    };

    // Awaits each command directly, so it ends as soon as the last one does, never later.
    static QCoro::Task<> drain(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
