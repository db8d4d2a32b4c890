// Start time of the Zelvora program against the minimal Qt Quick program: from just before
// the process is started to the first frame of its window (the login screen), as each prints
// it under ZELVORA_REPORT_FIRST_FRAME=1. Runs alternate between the two; one untimed start of
// each goes first, so both find the same warm file cache. No thresholds.
// Usage: bench_start_time [runs]   (default 15; scripts/bench-start.sh runs it under Xvfb)
#include "ChildLine.h"
#include "screens/NearestRank.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr int defaultRuns = 15;
constexpr int firstFrameTimeoutMs = 60000;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A port on 127.0.0.1 that nothing listens on: the login screen must not wait for a service.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// Milliseconds from the start of the process to its first frame; nothing when it failed.
std::optional<double> startToFirstFrameMs(const QString& program, const QStringList& arguments,
                                          const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 startNs = steadyNs();
    child.start(program, arguments);
    const std::optional<QByteArray> frameNs =
        waitForLine(child, "first-frame ", firstFrameTimeoutMs);
    endChild(child, false);
    if (!frameNs) {
        std::fprintf(stderr, "bench_start_time: no first frame from %s (exit code %d)\n",
                     qPrintable(program), child.exitCode());
        return std::nullopt;
    }
    return double(frameNs->toLongLong() - startNs) / 1e6;
}

double median(const std::vector<double>& values)
{
    return percentile(values, 0.5);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : defaultRuns;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZELVORA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    const QString serviceUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    const QStringList zelvoraArguments{QStringLiteral("--service-url=") + serviceUrl};

    std::printf("Start to first frame: %s (login screen, service %s, nothing listening) and the "
                "minimal Qt Quick program\n",
                ZELVORA_PROGRAM, qPrintable(serviceUrl));
    std::printf("Platform %s, style %s; %d runs each, taking turns; load average before: %s\n\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), "(default)")),
                qPrintable(environment.value(QStringLiteral("QT_QUICK_CONTROLS_STYLE"),
                                             QStringLiteral("(default)"))),
                runs, loadAverage().constData());

    // Untimed: the first start of each reads its files from disk and fills the caches.
    if (!startToFirstFrameMs(QStringLiteral(ZELVORA_PROGRAM), zelvoraArguments, environment) ||
        !startToFirstFrameMs(QStringLiteral(MINIMAL_PROGRAM), {}, environment)) {
        return 1;
    }
    std::vector<double> zelvoraMs;
    std::vector<double> minimalMs;
    std::vector<double> ratios;
    std::printf("%-4s %10s %10s %7s\n", "run", "Zelvora", "minimal", "ratio");
    std::printf("%-4s %10s %10s %7s\n", "", "ms", "ms", "");
    for (int run = 1; run <= runs; ++run) {
        const std::optional<double> zelvora =
            startToFirstFrameMs(QStringLiteral(ZELVORA_PROGRAM), zelvoraArguments, environment);
        const std::optional<double> minimal =
            startToFirstFrameMs(QStringLiteral(MINIMAL_PROGRAM), {}, environment);
        if (!zelvora || !minimal) {
            return 1;
        }
        zelvoraMs.push_back(*zelvora);
        minimalMs.push_back(*minimal);
        ratios.push_back(*zelvora / *minimal);
        std::printf("%-4d %10.1f %10.1f %7.2f\n", run, *zelvora, *minimal, ratios.back());
        std::fflush(stdout);
    }
    std::printf("\nmedian Zelvora %.1f ms, minimal %.1f ms; ratio of the medians %.2f, median of "
                "the ratios %.2f (goal <= 1.15)\n",
                median(zelvoraMs), median(minimalMs), median(zelvoraMs) / median(minimalMs),
                median(ratios));
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}
