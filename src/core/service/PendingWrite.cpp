/*
 * Runs a reading write in a detached coroutine whose frame shares ownership of the PendingWrite,
 * so the write outlives every caller. The result is stored, flagged finished and emitted.
 */
#include "PendingWrite.h"

#include "service/Repository.h"

#include <qcoro/qcorosignal.h>

std::shared_ptr<PendingWrite> PendingWrite::start(std::unique_ptr<Repository> repository,
                                                  ReadingWrite write)
{
    std::shared_ptr<PendingWrite> pending(new PendingWrite(std::move(write)));
    run(std::move(repository), pending);
    return pending;
}

QCoro::Task<> PendingWrite::run(std::unique_ptr<Repository> repository,
                                std::shared_ptr<PendingWrite> pending)
{
    // The frame owns the client and the pending write until the answer is in.
    const WriteResult result = co_await repository->writeReading(pending->m_write);
    pending->m_result = result;
    pending->m_finished = true;
    emit pending->done(result);
}

QCoro::Task<WriteResult> PendingWrite::wait()
{
    if (!m_finished) {
        // Until the write finishes, this waits for done. After that, the stored result is returned
        // directly.
        co_return co_await qCoro(this, &PendingWrite::done);
    }
    co_return m_result;
}

#include "moc_PendingWrite.cpp"
