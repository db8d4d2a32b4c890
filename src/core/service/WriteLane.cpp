#include "WriteLane.h"

#include <qcoro/qcorosignal.h>

QCoro::Task<WriteLane::Turn> WriteLane::acquire()
{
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

void WriteLane::recordAccepted(const QString& readingKey, qint64 sequence)
{
    auto& newest = m_newestAccepted[readingKey];
    newest = std::max(newest, sequence);
}

bool WriteLane::superseded(const QString& readingKey, qint64 sequence) const
{
    return m_newestAccepted.value(readingKey, -1) > sequence;
}
