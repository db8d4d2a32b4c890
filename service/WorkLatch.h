#pragma once

#include <QMutex>
#include <QWaitCondition>

// A gate for work on other threads that tests can close: while it is held, pass() waits until
// it is released. Tests use it to keep a password check running while they send another request.
class WorkLatch
{
public:
    void hold();
    void release();
    bool isHeld() const;
    // How many threads wait in pass() now.
    int waiting() const;
    // Returns at once while the latch is open.
    void pass();

private:
    mutable QMutex m_mutex;
    QWaitCondition m_opened;
    bool m_held = false;
    int m_waiting = 0;
};
