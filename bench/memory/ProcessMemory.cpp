/*
 * Reads a process's /proc status file once and turns five of its kB lines into MiB. An unreadable
 * file leaves every field at -1.
 */
#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace {
double fieldMiB(const QList<QByteArray>& lines, const QByteArray& field)
{
    for (const QByteArray& line : lines) {
        if (line.startsWith(field + ':')) {
            // The first word after the colon is the kB figure: "VmRSS:   102400 kB" gives 102400 /
            // 1024 = 100.0 MiB. A field with no matching line returns -1.
            const QByteArray kB = line.mid(field.size() + 1).trimmed().split(' ').value(0);
            return kB.toDouble() / 1024;
        }
    }
    return -1;
}
} // namespace

ProcessMemory ProcessMemory::of(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = status.readAll().split('\n');
    return {fieldMiB(lines, "VmRSS"), fieldMiB(lines, "RssAnon"), fieldMiB(lines, "RssFile"),
            fieldMiB(lines, "RssShmem"), fieldMiB(lines, "VmHWM")};
}
