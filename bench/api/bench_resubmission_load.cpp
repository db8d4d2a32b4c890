// What automatic resubmission costs a service that is down: the scheduler with its default
// timing run 100 times faster against the reference service, which drops every connection,
// while readings wait. Prints how many passes ran and how many requests the service saw in
// what corresponds to 10 minutes in the foreground and in the background. No thresholds.
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/ResubmissionScheduler.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {
constexpr int speedUp = 100;
constexpr auto watched = std::chrono::minutes(10);

ResubmissionScheduler::Timing scaledTiming()
{
    const ResubmissionScheduler::Timing defaults;
    return {defaults.first / speedUp, defaults.longestForeground / speedUp,
            defaults.longestBackground / speedUp};
}

struct Load
{
    int passes = 0;
    std::size_t requests = 0;
};

Load watch(RepositoryHarness& h, bool foreground)
{
    ResubmissionScheduler scheduler(
        h.connectivity,
        [&h]() -> QCoro::Task<PassOutcome> {
            const auto client = h.repository();
            co_return co_await client->checkForConnectionAndTrySubmit(PassOrigin::Automatic);
        },
        scaledTiming());
    Load load;
    QObject::connect(&scheduler, &ResubmissionScheduler::passFinished, [&load] { ++load.passes; });
    h.service.clearRequests();
    scheduler.setForeground(foreground);
    scheduler.setSessionValid(true);
    QTest::qWait(int(std::chrono::milliseconds(watched).count() / speedUp));
    scheduler.setSessionValid(false);
    QTest::qWait(100); // the last pass ends
    load.requests = h.service.requests().size();
    return load;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    RepositoryHarness h({}, 3000);
    h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password);
    h.prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    h.connectivity.connected = false;
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    for (const char* meter : {DemoAccounts::meterOf1001, DemoAccounts::propertyMeterOf1001}) {
        h.zaehlerView = meter == DemoAccounts::meterOf1001;
        QCoro::waitFor(h.repository()->writes().saveZW(meter, today, 42.0));
    }
    h.connectivity.connected = true;

    ServiceFault down;
    down.path = "*";
    down.kind = ServiceFault::Kind::Drop;
    h.service.setFault(down);

    std::printf("| Service down for 10 min (run %dx faster) | Passes | Requests seen |\n", speedUp);
    std::printf("|---|---:|---:|\n");
    for (const bool foreground : {true, false}) {
        const Load load = watch(h, foreground);
        std::printf("| %s | %d | %zu |\n", foreground ? "foreground" : "background", load.passes,
                    load.requests);
        std::fflush(stdout);
    }
    return 0;
}
