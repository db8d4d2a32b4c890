// The service link against the local reference service: each figure next to its floor taken in
// the same run. No thresholds.
#include "BenchTiming.h"
#include "FigureTable.h"
#include "RawSqlite.h"
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <ctime>

namespace {
double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// CPU time of this process, all threads, in milliseconds: the client's own work, without the
// service (another process) and without waiting for the disk.
double cpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

struct PerPost
{
    double wallMs;
    double cpuMs;
};

// Saves one reading per call while offline, across the meters and back through the days, so
// that every save is a new queue entry.
class OfflineSaves
{
public:
    OfflineSaves(RepositoryHarness& h, std::vector<RepositoryHarness::Meter> meters)
        : m_h(h), m_meters(std::move(meters))
    {}

    // The mean time of one save, in milliseconds, over `count` saves.
    double save(int count)
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i, ++m_saved) {
            const auto& meter = m_meters[std::size_t(m_saved) % m_meters.size()];
            m_h.prefs->setString(PrefKey::lsNr, meter.lsNr);
            const QString date = QDate::currentDate()
                                     .addDays(-(m_saved / int(m_meters.size())))
                                     .toString("dd.MM.yyyy");
            QCoro::waitFor(m_h.repository()->writes().saveZW(meter.ident, date, 100.0 + m_saved));
        }
        return elapsedMs(timer) / count;
    }

private:
    RepositoryHarness& m_h;
    std::vector<RepositoryHarness::Meter> m_meters;
    int m_saved = 0;
};

// The least a resend costs: the queued bodies, serialised beforehand, posted one after the
// other by a bare network manager to the same endpoint, awaiting each answer, and after each
// answer one row deleted from a raw SQLite file in a durable commit (WAL, synchronous=FULL),
// as the client drops each delivered post.
PerPost minimalClientPerPost(RepositoryHarness& h, const QString& directory)
{
    const auto& queue = h.store.listBox(BoxNames::saveBoxName);
    const QUrl url = h.service.baseUrl().resolved(QUrl("/Verbrauch/SpeichernZaehlerwert"));
    std::vector<QByteArray> bodies;
    for (int i = 0; i < queue.length(); ++i) {
        nlohmann::ordered_json body = storeValueToJson(queue.getAt(i));
        body["SessionId"] = h.prefs->string(PrefKey::sessionId).value_or(QString()).toStdString();
        bodies.push_back(QByteArray::fromStdString(body.dump()));
    }
    RawSqlite raw(directory + "/raw-queue.sqlite");
    raw.exec("CREATE TABLE entries (id INTEGER PRIMARY KEY, value BLOB NOT NULL)");
    raw.run("BEGIN IMMEDIATE");
    for (const QByteArray& body : bodies) {
        raw.insert("INSERT INTO entries (value) VALUES (?1)", body);
    }
    raw.run("COMMIT");
    QNetworkAccessManager network;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMs();
    for (const QByteArray& body : bodies) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(network.post(request, body));
        QCoro::waitFor(qCoro(reply.get()).waitForFinished());
        reply->readAll();
        raw.run("BEGIN IMMEDIATE");
        raw.run("DELETE FROM entries WHERE id = (SELECT min(id) FROM entries)");
        raw.run("COMMIT");
    }
    const auto posts = double(bodies.size());
    return {elapsedMs(timer) / posts, (cpuMs() - cpuBefore) / posts};
}

void offlineSavesAndResend()
{
    RepositoryHarness h;
    h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password);
    // 50 meters × 40 days: every date lies in the meters' valid period, so none is refused.
    OfflineSaves saves(h, h.writableMeters(50));

    h.connectivity.connected = false;
    const double firstTenMs = saves.save(10);
    saves.save(990);
    const double withBacklogMs = saves.save(1000);
    printFigure("offline save with 1000 queued, mean of 1000", withBacklogMs, firstTenMs,
                "the first 10 offline saves into an empty queue, mean");
    h.connectivity.connected = true;

    const int queued = h.store.listBox(BoxNames::saveBoxName).length();
    const PerPost floor = minimalClientPerPost(h, h.dir.path());
    QElapsedTimer pass;
    pass.start();
    const double cpuBefore = cpuMs();
    QCoro::waitFor(h.repository()->checkForConnectionAndTrySubmit());
    const double perPostMs = elapsedMs(pass) / queued;
    const double cpuPerPostMs = (cpuMs() - cpuBefore) / queued;
    const int left = h.store.listBox(BoxNames::saveBoxName).length();
    printFigure("resend pass of 2000 queued posts, per post", perPostMs, floor.wallMs,
                "the same POSTs from a bare QNetworkAccessManager + a raw durable delete");
    printFigure("resend pass, client CPU per post", cpuPerPostMs, floor.cpuMs,
                "CPU of the bare POSTs + raw durable deletes");
    if (left != 0) {
        std::printf("(%d posts were left queued: the figure is not a full pass)\n", left);
    }
}

void cachedPropertyList()
{
    RepositoryHarness h({"--bulk-properties", "1000"});
    h.logIn(DemoAccounts::bulk.login, DemoAccounts::bulk.password);
    QCoro::waitFor(h.repository()->getLSListe("", true));
    const auto cachedQueryMedian = [&h](bool online) {
        h.connectivity.connected = online;
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer cached;
            cached.start();
            QCoro::waitFor(h.repository()->getLSListe("", false));
            times.push_back(elapsedMs(cached));
        }
        return percentile(times, 0.5);
    };
    const double offlineMs = cachedQueryMedian(false);
    const double onlineMs = cachedQueryMedian(true);
    std::printf("(cached 1000-property list offline p50 %.2f ms; online, with its session "
                "check, p50 %.2f ms)\n",
                offlineMs, onlineMs);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The per-post log lines would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    printFigureHeader();
    offlineSavesAndResend();
    cachedPropertyList();
    return 0;
}
