/*
 * One mutex guards both the held flag and the count of waiters. release wakes every thread blocked
 * in pass, and pass rechecks the flag in a loop before it leaves.
 */
#include "WorkLatch.h"

void WorkLatch::hold()
{
    const QMutexLocker lock(&m_mutex);
    m_held = true;
}

void WorkLatch::release()
{
    const QMutexLocker lock(&m_mutex);
    m_held = false;
    m_opened.wakeAll();
}

bool WorkLatch::isHeld() const
{
    const QMutexLocker lock(&m_mutex);
    return m_held;
}

int WorkLatch::waiting() const
{
    const QMutexLocker lock(&m_mutex);
    return m_waiting;
}

void WorkLatch::pass()
{
    QMutexLocker lock(&m_mutex);
    ++m_waiting;
    while (m_held)
        m_opened.wait(&m_mutex);
    --m_waiting;
}
