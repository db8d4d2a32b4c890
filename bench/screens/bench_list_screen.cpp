// Prints figures for the property list screen with 1000 properties: the time until the loaded
// list is drawn, frame times while flinging it, and resident memory. No thresholds.
// Real frame times need a real window: scripts/bench-screens.sh runs it under Xvfb (xcb).
#include "FirstFetchWatch.h"
#include "FrameClock.h"
#include "NearestRank.h"
#include "SpinUntil.h"
#include "fixtures/DemoAccounts.h"
#include "gui/GuiHarness.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSGRendererInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// "massen" owns only generated properties, and the service still answers a list of exactly
// its limit (1000 by default); one more would be refused as too long.
constexpr int propertyCount = 1000;
// Each repetition calls measure(), which starts its own service and application.
constexpr int repetitions = 3;
// Stops a direction after 200 flings even if the list never reaches its end.
constexpr int maxFlingsEachWay = 200;
constexpr double flingEveryMs = 500;
// Above the list's maximumFlickVelocity, so every fling is as fast as the list allows.
constexpr qreal flingVelocity = 8000;

// Lets the setup text and table header be printed once, before the first row.
bool setupShown = false;

// Any time left at -1 was not measured and is printed as -1.0.
struct Figures
{
    int rows = 0;
    double fetchToLoadedMs = -1;
    double tapToDrawnMs = -1;
    double refreshToLoadedMs = -1;
    double refreshToDrawnMs = -1;
    int flings = 0;
    int frames = 0;
    std::vector<double> frameGapsMs;
    double scrolledPx = 0;
    double rssMiB = -1;
    double trimmedRssMiB = -1;
    double peakRssMiB = -1;
};

// Converts to an empty std::optional<Figures>, so it can be returned from measure() directly.
std::nullopt_t failed(const char* why)
{
    std::fprintf(stderr, "bench_list_screen: %s\n", why);
    return std::nullopt;
}

// A size line of /proc/self/status ("VmRSS", "VmHWM") in MiB; -1 when absent.
double statusMiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Matching on the field and its colon keeps a field from matching another that merely
        // starts with the same letters.
        if (line.startsWith(field + ':')) {
            // From "VmRSS:   122880 kB" this takes "122880", and 122880 / 1024 gives 120.0 MiB.
            const QByteArray kB = line.mid(field.size() + 1).trimmed().split(' ').value(0);
            return kB.toDouble() / 1024;
        }
    }
    return -1;
}

double between(double fromMs, double toMs)
{
    // -1 when either end was never reached; 100 and 350 give 250.
    return fromMs < 0 || toMs < 0 ? -1 : toMs - fromMs;
}

const char* graphicsApiName(QQuickWindow* window)
{
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::OpenGL:
        return "OpenGL";
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::Vulkan:
        return "Vulkan";
    default:
        return "other";
    }
}

// Within a pixel of the end the velocity points to: ListView's atYEnd can stay false for a
// fraction of a pixel left by row heights that differ.
bool atEnd(QQuickItem* list, qreal velocity)
{
    // With originY 0, contentHeight 50000 and a list 800 px high, the end counts as reached once
    // contentY is at least 49199, the top once it is at most 1.
    const qreal y = list->property("contentY").toReal();
    const qreal originY = list->property("originY").toReal();
    if (velocity > 0) {
        return y <= originY + 1;
    }
    return y + list->height() >= originY + list->property("contentHeight").toReal() - 1;
}

// Flings toward one end, again every flingEveryMs as a user swiping on, until the list stands
// there; adds the gaps between the frames swapped meanwhile.
bool flingToEnd(QQuickItem* list, qreal velocity, FrameClock& clock, Figures& figures)
{
    const auto moving = [list] {
        return list->property("moving").toBool();
    };
    // Used at the end to add how far this direction actually scrolled.
    const qreal before = list->property("contentY").toReal();
    clock.startRecording();
    // Checked before every fling, so a list already resting at that end gets no fling at all.
    for (int i = 0; i < maxFlingsEachWay && !(atEnd(list, velocity) && !moving()); ++i) {
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, velocity));
        ++figures.flings;
        const double flungMs = clock.nowMs();
        // Goes on as soon as the list stops, so a fling that ran out early is followed at once
        // rather than after the full 500 ms.
        spinUntil([&] { return !moving() || clock.nowMs() - flungMs >= flingEveryMs; }, 5000);
    }
    // Counts only if the list came to rest within 10 s and rests at the end it was flung toward.
    const bool arrived = spinUntil([&] { return !moving(); }, 10000) && atEnd(list, velocity);
    // Also stops recording, so later frames are not added to this direction.
    const std::vector<double> swaps = clock.takeRecording();
    figures.frames += int(swaps.size());
    for (std::size_t i = 1; i < swaps.size(); ++i) {
        figures.frameGapsMs.push_back(swaps[i] - swaps[i - 1]);
    }
    figures.scrolledPx += std::abs(list->property("contentY").toReal() - before);
    // Prints the list's geometry on failure, to show how far from the end it stopped.
    if (!arrived) {
        std::fprintf(stderr,
                     "bench_list_screen: stopped at contentY %.1f, originY %.1f, "
                     "contentHeight %.1f, height %.1f\n",
                     list->property("contentY").toReal(), list->property("originY").toReal(),
                     list->property("contentHeight").toReal(), list->height());
    }
    return arrived;
}

// The tab is tapped once the list has loaded behind it; the release is what switches tabs.
double tapToDrawnMs(GuiHarness& gui, FrameClock& clock)
{
    QQuickItem* tab = gui.item(QStringLiteral("barItem_Ablesen"));
    // QTest takes window coordinates, hence the tab centre mapped to the scene.
    const QPoint centre = tab->mapToScene({tab->width() / 2, tab->height() / 2}).toPoint();
    QTest::mousePress(gui.window(), Qt::LeftButton, {}, centre);
    // Marked and timed before the release, so the measured span covers the release's handling and
    // the tab switch it causes.
    clock.mark();
    const double tapMs = clock.nowMs();
    QTest::mouseRelease(gui.window(), Qt::LeftButton, {}, centre);
    spinUntil([&] { return clock.drawnMs() >= 0; }, 10000);
    // -1 if no frame was drawn within 10 s.
    return between(tapMs, clock.drawnMs());
}

bool refreshToDrawn(GetLSBloc* bloc, FrameClock& clock, Figures& figures)
{
    double loadedMs = -1;
    // The clock is marked when the loaded state arrives, so drawnMs becomes the first frame
    // synchronised after the new list was loaded.
    const auto connection =
        QObject::connect(bloc, &GetLSBloc::stateChanged, [&](GetLSBloc::Kind kind) {
            if (kind == GetLSBloc::LSLoaded) {
                clock.mark();
                loadedMs = clock.nowMs();
                // The row count is taken from the loaded model at that moment.
                figures.rows = bloc->listModel()->rowCount();
            }
        });
    // Taken before refreshLS, so the call's own work is inside both spans.
    const double refreshMs = clock.nowMs();
    bloc->refreshLS();
    // Ends early on a list error, leaving the drawn time unmeasured.
    spinUntil(
        [&] {
            return bloc->kind() == GetLSBloc::LSListError ||
                   (loadedMs >= 0 && clock.drawnMs() >= 0);
        },
        60000);
    // The lambda holds references to this function's locals; disconnecting keeps later state
    // changes from touching them after the function returns.
    QObject::disconnect(connection);
    figures.refreshToLoadedMs = between(refreshMs, loadedMs);
    figures.refreshToDrawnMs = between(refreshMs, clock.drawnMs());
    // A list error or a time-out leaves refreshToDrawnMs at -1 and so counts as failure.
    return figures.refreshToDrawnMs >= 0;
}

void describeSetup(GuiHarness& gui, QQuickItem* list, const FrameClock& clock)
{
    // Printed once the list has been drawn and flung nowhere yet, so swapsOnRenderThread already
    // reflects the swaps seen so far.
    std::printf("Property list of \"%s\": %d properties (service --bulk-properties %d, list limit "
                "1000)\n",
                DemoAccounts::bulk.login, propertyCount, propertyCount);
    std::printf("Platform %s, %s, %s render loop; list %.0f px high in %.0f px of content, "
                "flings at most %.0f px/s\n",
                qPrintable(QGuiApplication::platformName()), graphicsApiName(gui.window()),
                clock.swapsOnRenderThread() ? "threaded" : "GUI-thread", list->height(),
                list->property("contentHeight").toReal(),
                list->property("maximumFlickVelocity").toReal());
    std::printf(
        "Each repetition starts a fresh service and application.\n"
        "  fetch>loaded   first fetch (sent when the hidden Ablesen tab is built after "
        "login) to the loaded state\n"
        "  tap>drawn      tap on Ablesen to the first frame showing the loaded list\n"
        "  refresh>...    refreshLS to the loaded state, and to the first frame "
        "synchronised after it\n"
        "  flings         one every %.0f ms, down to the end, then up to the top; "
        "p50/p95/worst: gaps between swapped frames\n"
        "  VmRSS, VmHWM   resident and peak resident memory after the flings\n"
        "  trimmed        VmRSS once malloc_trim(0) gave the allocator's free pages back:\n"
        "                 what VmRSS grows by beyond it is freed memory kept for reuse (the\n"
        "                 next repetition starts from the trimmed heap)\n\n",
        flingEveryMs);
    // Two header lines, names then units, with the same column widths as printRow.
    std::printf("%-4s %5s %13s %10s %15s %14s %7s %7s %6s %6s %6s %9s %7s %7s %7s\n", "rep", "rows",
                "fetch>loaded", "tap>drawn", "refresh>loaded", "refresh>drawn", "flings", "frames",
                "p50", "p95", "worst", "scrolled", "VmRSS", "trimmed", "VmHWM");
    std::printf("%-4s %5s %13s %10s %15s %14s %7s %7s %6s %6s %6s %9s %7s %7s %7s\n", "", "", "ms",
                "ms", "ms", "ms", "", "", "ms", "ms", "ms", "px", "MiB", "MiB", "MiB");
}

void printRow(int repetition, const Figures& f)
{
    // The worst gap is the percentile at fraction 1.0: the rank ceil(1.0·n) is n, the largest
    // sorted value; -1 when nothing was recorded.
    std::printf(
        "%-4d %5d %13.1f %10.1f %15.1f %14.1f %7d %7d %6.1f %6.1f %6.1f %9.0f %7.1f %7.1f %7.1f\n",
        repetition, f.rows, f.fetchToLoadedMs, f.tapToDrawnMs, f.refreshToLoadedMs,
        f.refreshToDrawnMs, f.flings, f.frames, percentile(f.frameGapsMs, 0.5),
        percentile(f.frameGapsMs, 0.95), percentile(f.frameGapsMs, 1.0), f.scrolledPx, f.rssMiB,
        f.trimmedRssMiB, f.peakRssMiB);
    // Flushed so each row shows as soon as its repetition ends, even when stdout is a pipe.
    std::fflush(stdout);
}

std::optional<Figures> measure()
{
    // A stored session would skip the login, a cached list the first fetch's request.
    QSettings().clear();
    // Removes the application's data directory, where a cached list would live.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();

    // The service is started with as many generated properties as the list should show.
    GuiHarness gui({QStringLiteral("--bulk-properties"), QString::number(propertyCount)});
    if (!gui.service.isRunning() || !gui.launch()) {
        return failed("the service or the application did not start");
    }
    FrameClock clock(gui.window());
    // Set up before logging in, since the first fetch is sent after login.
    FirstFetchWatch firstFetch(clock);
    if (!gui.logIn(DemoAccounts::bulk.login, DemoAccounts::bulk.password)) {
        return failed("login failed");
    }
    // Settled means the list bloc exists and has either loaded or failed.
    const auto settled = [&] {
        GetLSBloc* bloc = firstFetch.bloc();
        return bloc &&
               (bloc->kind() == GetLSBloc::LSLoaded || bloc->kind() == GetLSBloc::LSListError);
    };
    if (!spinUntil(settled, 60000) || firstFetch.bloc()->kind() != GetLSBloc::LSLoaded) {
        std::fprintf(stderr, "bench_list_screen: list not loaded: %s\n",
                     firstFetch.bloc() ? qPrintable(firstFetch.bloc()->message()) : "no screen");
        return std::nullopt;
    }
    Figures figures;
    // When the watch reports the fetch as late, fetch>loaded stays -1.
    if (!firstFetch.late()) {
        figures.fetchToLoadedMs = between(firstFetch.fetchMs(), firstFetch.loadedMs());
    }

    if (!gui.waitForItem(QStringLiteral("barItem_Ablesen"))) {
        return failed("no Ablesen tab");
    }
    QTest::qWait(500); // the shell's own start settles
    figures.tapToDrawnMs = tapToDrawnMs(gui, clock);
    if (!gui.waitForItem(QStringLiteral("lsList"))) {
        return failed("the list is not shown");
    }
    QTest::qWait(500);
    if (!refreshToDrawn(firstFetch.bloc(), clock, figures)) {
        return failed("refreshLS did not draw a loaded list");
    }

    // Looked up again after the refresh, and checked, since the refresh may have replaced or
    // removed the list.
    QQuickItem* list = gui.item(QStringLiteral("lsList"));
    if (!list) {
        return failed("the list is gone after the refresh");
    }
    QTest::qWait(500);
    if (!setupShown) {
        describeSetup(gui, list, clock);
        setupShown = true;
    }
    // Down to the end first, then back to the top; the gaps of both directions go into one set.
    for (const qreal velocity : {-flingVelocity, flingVelocity}) {
        if (!flingToEnd(list, velocity, clock, figures)) {
            return failed("the flings did not reach the end of the list");
        }
    }
    // Read after the flings; VmHWM is the peak resident size of the process so far.
    figures.rssMiB = statusMiB("VmRSS");
    figures.peakRssMiB = statusMiB("VmHWM");
#ifdef __GLIBC__
    // Only with glibc: elsewhere the trimmed column stays -1.
    malloc_trim(0);
    figures.trimmedRssMiB = statusMiB("VmRSS");
#endif
    return figures;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("ZelvoraBenchListScreen"));

    bool ok = true;
    // A failed repetition does not stop the later ones; it only makes the exit code 1.
    for (int repetition = 1; repetition <= repetitions; ++repetition) {
        const std::optional<Figures> figures = measure();
        if (figures) {
            printRow(repetition, *figures);
        }
        ok = ok && figures.has_value();
    }
    // Leaves the settings of this bench's application name empty after the last repetition.
    QSettings().clear();
    return ok ? 0 : 1;
}
