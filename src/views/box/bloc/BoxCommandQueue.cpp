/*
 * Runs queued coroutine jobs one after another: add starts drain only when none is running, and
 * drain takes the front job until the deque is empty or the queue is closed.
 */
#include "views/box/bloc/BoxCommandQueue.h"

#include <QDebug>
#include <QString>

#include <exception>

// drain holds its own copy of the shared state, so closing here lets the running job finish while
// the dropped ones never start.
BoxCommandQueue::~BoxCommandQueue()
{
    m_shared->closed = true;
    m_shared->waiting.clear();
}

void BoxCommandQueue::add(Command command)
{
    m_shared->waiting.push_back(std::move(command));
    if (!m_shared->running) {
        m_shared->running = true;
        drain(m_shared);
    }
}

int BoxCommandQueue::pendingCount() const
{
    return int(m_shared->waiting.size()) + (m_shared->running ? 1 : 0);
}

QCoro::Task<> BoxCommandQueue::drain(std::shared_ptr<Shared> shared)
{
    while (!shared->closed && !shared->waiting.empty()) {
        const Command command = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        try {
            co_await command();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("BOX COMMAND EXCEPTION: ") +
                                        QString::fromUtf8(e.what());
        }
    }
    shared->running = false;
}
