#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

// Lets one reading write at a time reach the service, across all API clients. Requests on
// parallel connections may arrive in any order; a resent old value must never overtake the
// newer value the user saved meanwhile.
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

    // Completes when it is the caller's turn; the turn ends with the returned object.
    QCoro::Task<Turn> acquire();

signals:
    void released();

private:
    void release();

    bool m_busy = false;
};
