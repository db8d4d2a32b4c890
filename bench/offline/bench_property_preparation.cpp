// Making one large property available offline against the local reference service: its time
// next to the same requests sent by a bare client in the same run, its request count, and what
// it costs in memory. No thresholds.
#include "FigureTable.h"
#include "RequestReplay.h"
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "memory/ProcessMemory.h"
#include "preferences/PrefKeys.h"
#include "service/PropertyPreparation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <ctime>

namespace {
constexpr int flats = 50;
constexpr int metersPerFlat = 20;
// This path is counted in the journal and left out of the data-only replay.
const QString checkSessionPath = QStringLiteral("/Session/CheckSession");

struct Run
{
    double wallMs = 0;
    double cpuMs = 0;
    PreparationOutcome outcome;
};

// Prepares the property for the bulk account, blocking until the coroutine ends. Progress is
// ignored and the second callback always returns false. Wall time and this process's CPU time are
// measured around the same call.
Run prepare(RepositoryHarness& h, const LSModel& property)
{
    // A property without nr is prepared under an empty number; a missing hatZaehlerLS counts as
    // false.
    const PreparationRequest request{property.nr.value_or(QString()),
                                     QString::fromLatin1(DemoAccounts::bulk.login),
                                     property.hatZaehlerLS.value_or(false)};
    Run run;
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    run.outcome = QCoro::waitFor(PropertyPreparation::run(
        h.context, request, [](const PreparationProgress&) {}, [] { return false; }));
    run.cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    // An incomplete run is only noted: its times are still returned and printed.
    if (run.outcome.end != PreparationOutcome::End::Prepared ||
        !run.outcome.missingMeters.empty() || !run.outcome.missingFlats.empty()) {
        std::printf("(the preparation did not end whole: %d meters and %d flats missing)\n",
                    int(run.outcome.missingMeters.size()), int(run.outcome.missingFlats.size()));
    }
    return run;
}

// Prints one table row: the figure, the floor and their ratio. The ratio is 0 when the floor is
// not positive, as with a /proc line that was missing (-1).
void printMemory(const char* name, double mib, double floorMib, const char* floorIs)
{
    std::printf("| %s | %.1f MiB | %.1f MiB | %.2f | %s |\n", name, mib, floorMib,
                floorMib > 0 ? mib / floorMib : 0.0, floorIs);
}

ProcessMemory ownMemory()
{
    return ProcessMemory::of(QCoreApplication::applicationPid());
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The per-request log lines would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    // The bulk service builds one property with 50 flats of 20 meters each, 1,000 meters in all.
    RepositoryHarness h({"--bulk-properties", "1", "--bulk-flats", QString::number(flats),
                         "--bulk-meters", QString::number(metersPerFlat)});
    if (!h.service.isRunning() || !h.logIn(DemoAccounts::bulk.login, DemoAccounts::bulk.password)) {
        std::fprintf(stderr, "bench_property_preparation: %s\n",
                     qPrintable(h.service.errorString()));
        return 1;
    }
    // The reader picks the property from his list, which is cached by then.
    const auto properties = QCoro::waitFor(h.repository()->getLSListe("", true)).list;
    if (!properties || properties->ls.empty()) {
        std::fprintf(stderr, "bench_property_preparation: no property list\n");
        return 1;
    }
    const LSModel property = properties->ls.front();
    printFigureHeader();

    // The journal is cleared so it holds only this preparation's requests.
    h.service.clearRequests();
    const ProcessMemory before = ownMemory();
    const Run first = prepare(h, property);
    const ProcessMemory after = ownMemory();
    // The stored session id fills the masked bodies, so the replayed bodies carry the current
    // session id.
    const RequestReplay replay(h.service.baseUrl(), h.service.requests(),
                               h.prefs->string(PrefKey::sessionId).value_or(QString()));
    const int requests = int(replay.requests().size());
    const int checks = replay.countOf(checkSessionPath);

    double floorCpuMs = 0;
    // The full replay, with its CPU time, is the floor; the second replay leaves out the
    // CheckSession requests. Both run after the memory reading, so they do not count in the
    // preparation's memory figures.
    const double floorMs = replay.send(h.network, {}, &floorCpuMs);
    const double dataMs = replay.send(h.network, checkSessionPath);

    const QByteArray name =
        QStringLiteral("property preparation, %1 flats x %2 meters, %3 requests")
            .arg(flats)
            .arg(metersPerFlat)
            .arg(requests)
            .toUtf8();
    printFigure(name.constData(), first.wallMs, floorMs,
                "the same requests replayed back to back by a bare QNetworkAccessManager");
    printFigure("property preparation, client CPU", first.cpuMs, floorCpuMs,
                "CPU of the bare replay of the same requests");
    const QByteArray dataName =
        QStringLiteral("property preparation against its %1 data requests alone")
            .arg(requests - checks)
            .toUtf8();
    printFigure(dataName.constData(), first.wallMs, dataMs,
                "the replay without its session checks");
    // Both times are divided by the same request count. For example, 2,000 ms over 500 requests
    // gives 4 ms per request.
    printFigure("property preparation, per request", first.wallMs / requests, floorMs / requests,
                "one request of the bare replay");
    printMemory("property preparation, peak memory (VmHWM) after", after.peakRss, before.peakRss,
                "VmHWM before the preparation");
    printMemory("property preparation, resident memory (VmRSS) after", after.rss, before.rss,
                "VmRSS before the preparation");

    // Preparing the same property again measures a refresh. The journal is cleared once more so
    // that only the refresh's requests are counted.
    h.service.clearRequests();
    const ProcessMemory beforeRefresh = ownMemory();
    const Run refresh = prepare(h, property);
    const ProcessMemory afterRefresh = ownMemory();
    // An empty session id is enough here, as only the count of requests is used.
    const int refreshRequests =
        int(RequestReplay(h.service.baseUrl(), h.service.requests(), QString()).requests().size());
    const QByteArray refreshName = QStringLiteral("refresh of the prepared property, %1 requests")
                                       .arg(refreshRequests)
                                       .toUtf8();
    // The refresh is set against the first preparation's full replay, not against a replay of its
    // own.
    printFigure(refreshName.constData(), refresh.wallMs, floorMs,
                "the first preparation's requests replayed by a bare client");
    printMemory("refresh, peak memory (VmHWM) after", afterRefresh.peakRss, beforeRefresh.peakRss,
                "VmHWM before the refresh (after the bare replays)");
    std::printf("(%d of the %d requests are session checks; memory growth of the preparation: "
                "peak %+.1f MiB, resident %+.1f MiB; resident after the refresh %.1f MiB)\n",
                checks, requests, after.peakRss - before.peakRss, after.rss - before.rss,
                afterRefresh.rss);
    return 0;
}
