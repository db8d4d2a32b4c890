#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>

#include <optional>

// Reads the child's output until a line starts with `prefix` and returns the rest of it,
// trimmed; nothing when the child ends or the time is up first.
inline std::optional<QByteArray> waitForLine(QProcess& child, const QByteArray& prefix,
                                             int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            if (line.startsWith(prefix)) {
                return line.mid(prefix.size()).trimmed();
            }
        }
        if (child.state() == QProcess::NotRunning || deadline.hasExpired()) {
            return std::nullopt;
        }
        child.waitForReadyRead(int(deadline.remainingTime()));
    }
}

// Ends the child: with `closeInputFirst` it is given that time to end by itself once its input
// is closed (and clean up after itself), then it is terminated, then killed.
inline void endChild(QProcess& child, bool closeInputFirst, int timeoutMs = 30000)
{
    if (closeInputFirst) {
        child.closeWriteChannel();
        child.waitForFinished(timeoutMs);
    }
    if (child.state() != QProcess::NotRunning) {
        child.terminate();
        if (!child.waitForFinished(5000)) {
            child.kill();
            child.waitForFinished(5000);
        }
    }
}
