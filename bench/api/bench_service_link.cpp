// Prints figures for the service link against the local reference service; no thresholds.
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {
double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void resendQueuedPosts()
{
    RepositoryHarness h;
    h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password);
    const auto meters = h.writableMeters(25);

    QElapsedTimer roundTrip;
    roundTrip.start();
    constexpr int checks = 100;
    for (int i = 0; i < checks; ++i) {
        QCoro::waitFor(h.repository()->checkSession());
    }
    const double roundTripMs = elapsedMs(roundTrip) / checks;

    h.connectivity.connected = false;
    for (int i = 0; i < 1000; ++i) {
        const auto& meter = meters[std::size_t(i) % meters.size()];
        h.prefs->setString(PrefKey::lsNr, meter.lsNr);
        const QString date =
            QDate::currentDate().addDays(-(i / int(meters.size()))).toString("dd.MM.yyyy");
        QCoro::waitFor(h.repository()->saveZW(meter.ident, date, 100.0 + i));
    }
    h.connectivity.connected = true;
    const int queued = h.store.listBox(BoxNames::saveBoxName).length();
    QElapsedTimer pass;
    pass.start();
    QCoro::waitFor(h.repository()->checkForConnectionAndTrySubmit());
    const double passMs = elapsedMs(pass);
    std::printf("resend of %d queued posts: %.0f ms in all, %.2f ms per post "
                "(loopback round trip of a session check: %.2f ms); %d left queued\n",
                queued, passMs, passMs / queued, roundTripMs,
                h.store.listBox(BoxNames::saveBoxName).length());
}

void cachedPropertyList()
{
    RepositoryHarness h({"--bulk-properties", "1000"});
    h.logIn(DemoAccounts::bulk.login, DemoAccounts::bulk.password);
    QElapsedTimer fetch;
    fetch.start();
    const auto fetched = QCoro::waitFor(h.repository()->getLSListe("", true));
    const double fetchMs = elapsedMs(fetch);
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer cached;
        cached.start();
        QCoro::waitFor(h.repository()->getLSListe("", false));
        times.push_back(elapsedMs(cached));
    }
    std::sort(times.begin(), times.end());
    h.connectivity.connected = false;
    QElapsedTimer offline;
    offline.start();
    QCoro::waitFor(h.repository()->getLSListe("", false));
    std::printf("property list of %zu: fetched and stored %.1f ms; cached query online "
                "(with session check) median %.1f ms; cached query offline %.1f ms\n",
                fetched ? fetched->ls.size() : 0, fetchMs, times[times.size() / 2],
                elapsedMs(offline));
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The per-post log lines would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    cachedPropertyList();
    resendQueuedPosts();
    return 0;
}
