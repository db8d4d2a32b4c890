// Resident memory of the application, logged in as the administrator with his 1000 properties
// listed, against the minimal Qt Quick program showing its window: each in a process of its
// own, read from /proc/<pid>/status after a few frames were drawn, runs taking turns.
// Prints both, the difference app - minimal (goal <= 25 MiB) and their ratio. No thresholds.
// Usage: bench_memory [runs]   (default 5; scripts/bench-start.sh runs it under Xvfb)
#include "ChildLine.h"
#include "LoggedInList.h"
#include "ProcessMemory.h"
#include "app/TextureAtlasSize.h"
#include "screens/NearestRank.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr int defaultRuns = 5;
constexpr int framesBeforeReading = 5;
// Each child gets up to three minutes to print its "frames-drawn" line.
constexpr int readyTimeoutMs = 180000;
// When this flag is among the arguments, this same program runs as the application child instead
// of the parent.
const QString childFlag = QStringLiteral("--logged-in-list");

struct Reading
{
    ProcessMemory memory;
    QByteArray rows; // what the child printed after "frames-drawn"
};

// Starts one child with this process's environment and its stderr passed through, then waits for
// its "frames-drawn" line. It reads the child's /proc memory while the child still runs, and only
// then ends it. Returns nothing when the line never came or the status file could not be read.
std::optional<Reading> readChild(const QString& program, const QStringList& arguments,
                                 bool endsOnClosedInput)
{
    QProcess child;
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    const std::optional<QByteArray> rows = waitForLine(child, "frames-drawn", readyTimeoutMs);
    // Memory is read even when the line did not come. A child that is not running has process id
    // 0, whose status file does not exist, so rss stays -1 and the check below catches it.
    Reading reading{ProcessMemory::of(child.processId()), rows.value_or(QByteArray())};
    // The app child quits on its own when its input closes, but the minimal program has no such
    // handling, hence the flag.
    endChild(child, endsOnClosedInput);
    if (!rows || reading.memory.rss < 0) {
        std::fprintf(stderr, "bench_memory: no figures from %s\n", qPrintable(program));
        return std::nullopt;
    }
    return reading;
}

void printRow(const char* name, int run, const Reading& reading)
{
    const ProcessMemory& m = reading.memory;
    // The rows column shows "-" for a child that printed nothing after the marker, as the minimal
    // program does.
    std::printf("%-8s %3d %8.1f %8.1f %8.1f %8.1f %8.1f %5s\n", name, run, m.rss, m.anon, m.file,
                m.shmem, m.peakRss, reading.rows.isEmpty() ? "-" : reading.rows.constData());
    std::fflush(stdout);
}

double median(const std::vector<double>& values)
{
    return percentile(values, 0.5);
}
} // namespace

int main(int argc, char* argv[])
{
    // Scans the raw arguments because the texture atlas limit has to be set before the
    // QApplication exists.
    const bool isChild = std::find(argv, argv + argc, childFlag.toStdString()) != argv + argc;
    if (isChild) {
        // As the program's start does, before the application object.
        limitTextureAtlasSize();
    }
    QApplication app(argc, argv);
    // These names decide where QSettings and AppDataLocation point. That keeps the child's
    // clearing of both within this benchmark's own storage rather than the application's.
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("ZelvoraBenchMemory"));
    const QStringList arguments = QCoreApplication::arguments();
    if (isChild) {
        return showLoggedInList(framesBeforeReading);
    }
    // A first argument that is not a number gives 0 runs, and the loop below is skipped.
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : defaultRuns;

    std::printf("Resident memory, each program in a process of its own, after %d frames:\n"
                "  app      logged in as the administrator, Ablesen tab with 1000 properties\n"
                "  minimal  %s, one window with a label, a text field and a button\n"
                "Platform %s, style %s; %d runs each, taking turns; MiB\n\n",
                framesBeforeReading, MINIMAL_PROGRAM, qgetenv("QT_QPA_PLATFORM").constData(),
                qgetenv("QT_QUICK_CONTROLS_STYLE").constData(), runs);
    std::printf("%-8s %3s %8s %8s %8s %8s %8s %5s\n", "program", "run", "VmRSS", "RssAnon",
                "RssFile", "RssShmem", "VmHWM", "rows");
    std::vector<double> appRss;
    std::vector<double> minimalRss;
    // Each run measures the app and then the minimal program, so a slow drift of the machine
    // affects both alike.
    for (int run = 1; run <= runs; ++run) {
        const std::optional<Reading> appReading =
            readChild(QCoreApplication::applicationFilePath(), {childFlag}, true);
        const std::optional<Reading> minimalReading =
            readChild(QStringLiteral(MINIMAL_PROGRAM),
                      {QStringLiteral("--frames"), QString::number(framesBeforeReading)}, false);
        // One child without figures ends the whole benchmark with exit code 1. Rows of earlier
        // runs stay printed.
        if (!appReading || !minimalReading) {
            return 1;
        }
        printRow("app", run, *appReading);
        printRow("minimal", run, *minimalReading);
        appRss.push_back(appReading->memory.rss);
        minimalRss.push_back(minimalReading->memory.rss);
    }
    // Only VmRSS is summarised; the other columns appear per run only.
    const double appMedian = median(appRss);
    const double minimalMedian = median(minimalRss);
    std::printf("\nmedian VmRSS: app %.1f MiB, minimal %.1f MiB; app - minimal = %.1f MiB (goal <= "
                "25 MiB), app / minimal = %.2f\n",
                appMedian, minimalMedian, appMedian - minimalMedian, appMedian / minimalMedian);
    return 0;
}
