/*
 * Hands out one write turn at a time; every release wakes all waiters, and each one checks busy
 * again.
 */
#include "WriteLane.h"

#include <qcoro/qcorosignal.h>

QCoro::Task<WriteLane::Turn> WriteLane::acquire()
{
    // A loop, not a single wait: one release wakes every waiter, the first to resume takes the
    // lane, and the others go back to waiting.
    while (m_busy) {
        co_await qCoro(this, &WriteLane::released);
    }
    m_busy = true;
    co_return Turn(this);
}

void WriteLane::release()
{
    m_busy = false;
    emit released();
}
