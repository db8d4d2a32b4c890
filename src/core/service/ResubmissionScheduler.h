#pragma once

#include "service/PassOutcome.h"

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

class Connectivity;

// Starts resubmission passes without the reader: when the network comes back, when the
// application comes to the foreground, when a session opens, and on a timer while readings
// wait and the device is online. The timer's pause starts short and doubles after each pass
// that could not reach the service, up to a longest pause that is short in the foreground (the
// reader is looking and the cost is one small request) and long in the background; it starts
// short again after a pass that reached the service and when a reading is queued. Nothing runs
// without a session, and passes never overlap.
class ResubmissionScheduler : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        std::chrono::milliseconds first{std::chrono::seconds(30)};
        std::chrono::milliseconds longestForeground{std::chrono::minutes(1)};
        std::chrono::milliseconds longestBackground{std::chrono::minutes(15)};
    };
    using PassRunner = std::function<QCoro::Task<PassOutcome>()>;

    ResubmissionScheduler(Connectivity& connectivity, PassRunner runPass, Timing timing,
                          QObject* parent = nullptr);

    void setSessionValid(bool valid);
    // Visible to the reader (active, or shown without focus) or not (hidden, suspended).
    void setForeground(bool foreground);
    void readingQueued();

    bool waiting() const { return m_timer.isActive(); }
    std::chrono::milliseconds nextPause() const;

signals:
    void passFinished(const PassOutcome& outcome);

private:
    void trigger(const char* why);
    QCoro::Task<> run(const char* why);
    void schedule();

    Connectivity& m_connectivity;
    PassRunner m_runPass;
    Timing m_timing;
    QTimer m_timer;
    bool m_sessionValid = false;
    bool m_foreground = true;
    bool m_running = false;
    int m_failures = 0;
};
