#pragma once

#include "FigureTable.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/resource.h>

// What both upload benchmarks need: a file that no link can compress, and the process's peak
// resident memory to see what an upload of it costs.

// The most resident memory the process has had, in kB.
inline long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline bool writeRandomFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < bytes; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                              block.size() / 4);
        file.write(block);
    }
    return true;
}

// The figure line of one upload: its speed beside the tool's, the peak memory it added and how
// often it reported progress.
struct UploadFigure
{
    const char* title;    // "HTTP upload of 100 MB"
    const char* tool;     // "curl"
    const char* memory;   // how the peak was measured, "peak memory (VmHWM)"
    const char* baseline; // what the tool did
    qint64 fileBytes;
    double uploadMs;
    double toolMs;
    long peakGrowthKb;
    int progressReports;
};

inline void printUploadFigure(const UploadFigure& figure)
{
    const double megabytes = double(figure.fileBytes) / (1024.0 * 1024.0);
    const QByteArray name =
        QStringLiteral("%1: %2 MB/s (%3 %4 MB/s), %5 +%6 MB, %7 progress reports per upload")
            .arg(QString::fromUtf8(figure.title))
            .arg(megabytes / (figure.uploadMs / 1000.0), 0, 'f', 1)
            .arg(QString::fromUtf8(figure.tool))
            .arg(megabytes / (figure.toolMs / 1000.0), 0, 'f', 1)
            .arg(QString::fromUtf8(figure.memory))
            .arg(double(figure.peakGrowthKb) / 1024.0, 0, 'f', 1)
            .arg(figure.progressReports)
            .toUtf8();
    printFigureHeader();
    printFigure(name.constData(), figure.uploadMs, figure.toolMs, figure.baseline);
}
