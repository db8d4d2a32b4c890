/*
 * Routes Qt messages through one static handler to the capture that is active, guarded by a single
 * mutex because messages arrive from any thread.
 */
#include "LogCapture.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {
QMutex activeMutex;
LogCapture* active = nullptr;
} // namespace

LogCapture::LogCapture()
{
    // Installing under the lock keeps a message from another thread from reading m_previous before
    // it is set.
    QMutexLocker lock(&activeMutex);
    active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&activeMutex);
    active = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&activeMutex);
    return m_lines;
}

int LogCapture::count(const QString& fragment) const
{
    const QStringList captured = lines();
    return static_cast<int>(
        std::count_if(captured.begin(), captured.end(),
                      [&](const QString& line) { return line.contains(fragment); }));
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&activeMutex);
        if (!active) {
            return;
        }
        active->m_lines.append(text);
        previous = active->m_previous;
    }
    // The earlier handler runs after the lock is released, so console output never holds the
    // mutex.
    if (previous) {
        previous(type, context, text);
    }
}
