/*
 * Drives one RepositoryHarness through 500 saves spread over 50 writable meters and three dates.
 * Meanwhile a timer starts a resubmission pass every 100 ms, a random fault is armed on the save
 * path every 20 saves, sessions expire now and then, and the connection drops about once in ten
 * saves. Afterwards faults are cleared, the link is restored and the queue is drained. Every value
 * that saveZW acknowledged must then be the service's reading for that meter and date.
 */
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <map>

using Meter = RepositoryHarness::Meter;

// Many saves while the service fails, answers late or not at all, sessions expire and the
// connection comes and goes, with resubmission passes running all the time. In the end every
// reading the application acknowledged is on the service with its last value.
class ServiceLinkSoakTest : public QObject
{
    Q_OBJECT
private slots:
    void acknowledgedReadingsEndUpOnTheService();
};

void ServiceLinkSoakTest::acknowledgedReadingsEndUpOnTheService()
{
    RepositoryHarness h({}, 800);
    QVERIFY2(h.service.isRunning(), qPrintable(h.service.errorString()));
    QVERIFY(h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    const auto meters = h.writableMeters(50);
    QCOMPARE(meters.size(), std::size_t(50));

    QTimer passes;
    passes.setInterval(100);
    QObject::connect(&passes, &QTimer::timeout, [&h] {
        auto repository = std::shared_ptr<Repository>(h.repository());
        auto pass = repository->checkForConnectionAndTrySubmit();
        // Kept alive until the pass is done.
        pass.then([repository] {});
    });
    passes.start();

    // A fixed seed repeats the same faults and connectivity pattern in every run.
    QRandomGenerator random(1215);
    const std::vector<ServiceFault::Kind> faultKinds{
        ServiceFault::Kind::NotJson, ServiceFault::Kind::Drop, ServiceFault::Kind::Delay,
        ServiceFault::Kind::Status, ServiceFault::Kind::Html};
    // A later acknowledged save to the same meter and date overwrites the entry: meter and date
    // repeat every 150 saves, so saves 0 and 150 share a key and 1150 is expected if both were
    // acknowledged.
    std::map<std::pair<QString, QString>, double> expected;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 500; ++i) {
        if (i % 20 == 0) {
            ServiceFault fault;
            fault.path = "/Verbrauch/SpeichernZaehlerwert";
            fault.kind = faultKinds[random.bounded(int(faultKinds.size()))];
            fault.delayMs = 1500; // past the client's time-out
            fault.count = 3;
            QVERIFY(h.service.setFault(fault));
        }
        // Sessions expire at saves 50, 147, 244, 341 and 438.
        if (i % 97 == 50) {
            h.service.expireSessions();
        }
        h.connectivity.connected = random.bounded(10) != 0;
        if (h.sessionState() == 2) {
            QVERIFY(h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
        }
        const Meter& meter = meters[std::size_t(i) % meters.size()];
        // Today, yesterday or the day before, by i % 3.
        const QString date = QDate::currentDate().addDays(-(i % 3)).toString("dd.MM.yyyy");
        const double value = 1000 + i;
        // The save takes only meter, date and value, so the meter's lsNr is set in the preferences
        // first.
        h.prefs->setString(PrefKey::lsNr, meter.lsNr);
        if (QCoro::waitFor(h.repository()->writes().saveZW(meter.ident, date, value))) {
            expected[{meter.ident, date}] = value;
        }
    }

    // No more timed passes; with faults cleared and the link back, the remaining passes can get
    // through.
    passes.stop();
    QVERIFY(h.service.clearFaults());
    h.connectivity.connected = true;
    QTRY_VERIFY_WITH_TIMEOUT(h.sessionState() != 0, 5000);
    if (h.sessionState() == 2) {
        QVERIFY(h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    }
    auto& queue = h.store.listBox(BoxNames::saveBoxName);
    // Up to 20 rounds, each waiting up to 30 s for any running pass to end before starting one
    // more, until the queue is empty.
    for (int attempt = 0; attempt < 20 && queue.length() > 0; ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(!h.resubmission.running(), 30000);
        QCoro::waitFor(h.repository()->checkForConnectionAndTrySubmit());
    }
    QCOMPARE(queue.length(), 0);

    std::map<std::pair<QString, QString>, double> stored;
    for (const Meter& meter : meters) {
        for (const auto& reading : h.service.readings(meter.ident)) {
            stored[{meter.ident, QString::fromStdString(reading["date"].get<std::string>())}] =
                reading["value"].get<double>();
        }
    }
    // Only acknowledged keys are checked; extra readings on the service do not fail the test.
    for (const auto& [key, value] : expected) {
        const auto found = stored.find(key);
        QVERIFY2(found != stored.end(), qPrintable(key.first + " " + key.second + " missing"));
        QVERIFY2(found->second == value, qPrintable(QString("%1 %2: %3 on the service, %4 saved")
                                                        .arg(key.first, key.second)
                                                        .arg(found->second)
                                                        .arg(value)));
    }
    qInfo("%zu readings acknowledged in %lld ms", expected.size(), clock.elapsed());
}

QTEST_GUILESS_MAIN(ServiceLinkSoakTest)
#include "tst_service_link_soak.moc"
