#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>

// Lets one reading write at a time reach the service, across all API clients. Requests on
// parallel connections may arrive in any order; a resent old value must never overtake the
// newer value the user saved meanwhile. The lane also remembers, for the run, the newest save
// order the service accepted per reading, so that an older post that could not be dropped
// from the queue is still never sent over it.
class WriteLane : public QObject
{
    Q_OBJECT
public:
    class Turn
    {
    public:
        explicit Turn(WriteLane* lane) : m_lane(lane) {}
        Turn(Turn&& other) noexcept : m_lane(std::exchange(other.m_lane, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn()
        {
            if (m_lane) {
                m_lane->release();
            }
        }

    private:
        WriteLane* m_lane;
    };

    using QObject::QObject;

    // Completes when it is the caller's turn, in the order the callers came; the turn ends with
    // the returned object.
    QCoro::Task<Turn> acquire();

    // readingKey: meter, date and view (see readingKey()); sequence: the save order.
    void recordAccepted(const QString& readingKey, qint64 sequence);
    // True when the service already took a newer write of the same reading.
    bool superseded(const QString& readingKey, qint64 sequence) const;

private:
    struct TurnAwaiter;
    // Hands the turn to the longest waiter, or frees the lane.
    void release();

    bool m_busy = false;
    // Writers waiting for their turn, first come first.
    std::deque<std::coroutine_handle<>> m_waiting;
    QHash<QString, qint64> m_newestAccepted;
};
