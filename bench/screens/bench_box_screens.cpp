// Prints figures for the box screens on the simulated box with 500 meters in reach: the time
// from the box's connected event to both dashboard charts drawn, and the frame times while
// flinging the 500-row installation list. No thresholds. Real frame times need a real window:
// scripts/bench-screens.sh runs it under Xvfb (xcb).
#include "DemoMeters.h"
#include "FrameClock.h"
#include "NearestRank.h"
#include "SimulatedBoxCentral.h"
#include "SpinUntil.h"
#include "gui/GuiHarness.h"

#include <QApplication>
#include <QEventLoop>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
// With every tenth meter installed, 500 meters in reach give 50 installed ones (indices 0, 10, …,
// 490).
constexpr int meterCount = 500;
constexpr int flingsEachWay = 12;
constexpr double flingEveryMs = 400;
constexpr qreal flingVelocity = 8000;

// Returned straight from main, so any failure ends the bench with exit code 1 after one line on
// stderr.
int fail(const char* why)
{
    std::fprintf(stderr, "bench_box_screens: %s\n", why);
    return 1;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("ZelvoraBench"));
    // Clears the settings stored under this bench's organisation and application name, so no state
    // from an earlier run is picked up; they are cleared again before exiting.
    QSettings().clear();

    GuiHarness gui;
    if (!gui.launch()) {
        return fail("the application did not start");
    }
    const QList<BoxMeter> meters = DemoMeters::generated(meterCount);
    QStringList installed;
    for (int i = 0; i < meterCount; i += 10) {
        installed.append(meters.at(i).nr);
    }
    gui.box().box().setMeters(meters, installed);
    // Needs the launched window, as it connects to that window's sync and swap signals.
    FrameClock clock(gui.window());

    // -1 means "not yet"; the lambda keeps only the first Connected state, so a later reconnect
    // does not move the start.
    double connectedMs = -1;
    QObject::connect(&gui.box(), &BleCentral::deviceStateChanged,
                     [&](const QString&, BleCentral::DeviceState state) {
                         if (state == BleCentral::DeviceState::Connected && connectedMs < 0) {
                             connectedMs = clock.nowMs();
                         }
                     });
    const QString boxRow = QStringLiteral("scanRow_") + QLatin1String(SimulatedBoxCentral::boxName);
    if (!gui.click(QStringLiteral("boxCard")) || !gui.click(QStringLiteral("searchButton")) ||
        !gui.click(boxRow)) {
        return fail("the box was not found");
    }
    // Both legends existing only shows the items were created; the mark below then waits for a
    // frame synchronised after that, which shows them.
    const bool chartsShown = spinUntil(
        [&] {
            return gui.item(QStringLiteral("typeChartLegend")) &&
                   gui.item(QStringLiteral("herstellerChartLegend"));
        },
        20000);
    if (!chartsShown || connectedMs < 0) {
        return fail("the charts were not shown");
    }
    clock.mark();
    spinUntil([&] { return clock.drawnMs() >= 0; }, 5000);
    // The connected time comes from the same clock as the swap time, so the difference is on one
    // time base.
    const double chartsMs = clock.drawnMs() - connectedMs;

    if (!gui.click(QStringLiteral("manageDevicesCard")) ||
        !spinUntil([&] { return gui.item(QStringLiteral("hintField")) != nullptr; }, 30000)) {
        return fail("the installation list was not shown");
    }
    QQuickItem* list = gui.item(QStringLiteral("montageList"));
    const int rows = list->property("count").toInt();
    std::vector<double> gaps;
    int frames = 0;
    // A negative velocity scrolls toward the end of the list and a positive one back to the top,
    // so the list goes down first, then up.
    for (const qreal velocity : {-flingVelocity, flingVelocity}) {
        // Each direction is recorded on its own, so the pause between the two runs never becomes a
        // frame gap.
        clock.startRecording();
        for (int i = 0; i < flingsEachWay; ++i) {
            QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, velocity));
            const double flungMs = clock.nowMs();
            // Spins instead of sleeping, so frames keep being drawn during the 400 ms between
            // flings.
            spinUntil([&] { return clock.nowMs() - flungMs >= flingEveryMs; }, 5000);
        }
        // Waits for the last fling to come to rest, so its remaining frames are in the recording.
        spinUntil([&] { return !list->property("moving").toBool(); }, 10000);
        const std::vector<double> swaps = clock.takeRecording();
        frames += int(swaps.size());
        // n swaps give n−1 gaps; swaps at 0, 16.7 and 33.4 ms give two gaps of 16.7 ms.
        for (std::size_t i = 1; i < swaps.size(); ++i) {
            gaps.push_back(swaps[i] - swaps[i - 1]);
        }
    }

    std::printf("box screens, simulated box with %d meters in reach (%lld installed)\n", meterCount,
                static_cast<long long>(installed.size()));
    std::printf("  connected event to both charts drawn   %8.1f ms\n", chartsMs);
    std::printf("  installation list rows                 %8d\n", rows);
    // Counts every swap in both recordings, not the gaps.
    std::printf("  frames while flinging (%d flings)      %8d\n", 2 * flingsEachWay, frames);
    std::printf("  frame time p50 / p95 / worst           %8.1f / %.1f / %.1f ms\n",
                percentile(gaps, 0.5), percentile(gaps, 0.95),
                gaps.empty() ? -1.0 : *std::max_element(gaps.begin(), gaps.end()));
    gui.close();
    QSettings().clear();
    return 0;
}
