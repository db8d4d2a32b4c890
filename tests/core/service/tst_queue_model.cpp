// Random field days against the reference service: offline and online saves, deletions, saves
// in flight on two clients, replacements at the front of the queue and resubmission passes
// under delays, drops and refusals. Whatever happened, once the queue has drained the service
// holds, for every meter, view and date, the last value the user pressed and was not refused.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"

#include <QRandomGenerator>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <tuple>

using Outcome = WriteResult::Outcome;

namespace {
constexpr int seeds = 40;
constexpr int stepsPerDay = 14;

struct Reading
{
    QString meter;
    bool isZaehler;
    QString date;
    bool operator<(const Reading& other) const
    {
        return std::tie(meter, isZaehler, date) <
               std::tie(other.meter, other.isZaehler, other.date);
    }
};

// The last value pressed and kept per reading; -1 = deleted.
using Oracle = std::map<Reading, double>;

ServiceFault randomFault(QRandomGenerator& random, QString& description)
{
    ServiceFault fault;
    // One view's save endpoint, or both.
    const char* const paths[] = {"/Verbrauch/SpeichernZaehlerwert",
                                 "/Verbrauch/SpeichernZaehlerLSwert", "/Verbrauch/Speichern"};
    fault.path = paths[random.bounded(3)];
    fault.count = random.bounded(0, 3);
    switch (random.bounded(4)) {
    case 0:
        fault.kind = ServiceFault::Kind::Delay;
        fault.delayMs = 150;
        description = "delay";
        break;
    case 1:
        fault.kind = ServiceFault::Kind::Drop;
        description = "drop";
        break;
    case 2:
        fault.kind = ServiceFault::Kind::Refuse;
        fault.message = "Abgelehnt";
        description = "refuse";
        break;
    default:
        fault.kind = ServiceFault::Kind::Status;
        fault.status = 503;
        description = "503";
        break;
    }
    description += QStringLiteral("×%1").arg(fault.count);
    return fault;
}
} // namespace

class QueueModelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lastPressedValueWins();

private:
    RepositoryHarness& h() { return *m_harness; }
    ReadingWrite randomWrite(QRandomGenerator& random, int day);
    void keep(const ReadingWrite& write, const WriteResult& result);
    QString fieldDay(quint32 seed, int day);

    std::unique_ptr<RepositoryHarness> m_harness;
    std::vector<RepositoryHarness::Meter> m_meters;
    Oracle m_oracle;
    std::optional<ReadingWrite> m_lastWrite;
    QStringList m_log;
    double m_nextValue = 1;
};

void QueueModelTest::initTestCase()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 1000);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    m_meters = h().writableMeters(2);
    QCOMPARE(m_meters.size(), std::size_t(2));
}

ReadingWrite QueueModelTest::randomWrite(QRandomGenerator& random, int day)
{
    ReadingWrite write;
    if (m_lastWrite && random.bounded(3) == 0) {
        write = *m_lastWrite; // the user corrects the reading just entered
    } else {
        const int pick = random.bounded(int(m_meters.size()) + 1);
        if (pick == int(m_meters.size())) {
            write.identZaehler = DemoAccounts::propertyMeterOf1001;
            write.lsNr = DemoAccounts::propertyWithOwnMeters;
            write.isZaehler = false;
        } else {
            write.identZaehler = m_meters[std::size_t(pick)].ident;
            write.lsNr = m_meters[std::size_t(pick)].lsNr;
        }
        // Two dates a day, inside the valid period (the last 60 days).
        const int daysBack = 2 * (day % 28) + random.bounded(2);
        write.datum = QDate::currentDate().addDays(-daysBack).toString("dd.MM.yyyy");
        write.loginname = DemoAccounts::reader.login;
    }
    write.deletion = random.bounded(6) == 0;
    write.wert = write.deletion ? -1 : m_nextValue++;
    m_lastWrite = write;
    return write;
}

void QueueModelTest::keep(const ReadingWrite& write, const WriteResult& result)
{
    m_log << QStringLiteral("  %1 %2 %3 %4 -> %5")
                 .arg(write.identZaehler, write.isZaehler ? "flat" : "property", write.datum)
                 .arg(write.wert)
                 .arg(int(result.outcome));
    if (result.kept()) {
        m_oracle[{write.identZaehler, write.isZaehler, write.datum}] = write.wert;
    }
}

// One day's random steps; returns the first difference from the oracle, or "".
QString QueueModelTest::fieldDay(quint32 seed, int day)
{
    QRandomGenerator random(seed);
    const auto pass = [this] {
        QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    };
    for (int step = 0; step < stepsPerDay; ++step) {
        switch (random.bounded(7)) {
        case 0: { // offline save
            const ReadingWrite write = randomWrite(random, day);
            h().connectivity.connected = false;
            m_log << "offline save";
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            h().connectivity.connected = true;
            break;
        }
        case 1: { // online save
            const ReadingWrite write = randomWrite(random, day);
            m_log << "online save";
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            break;
        }
        case 2: { // online save under a fault
            QString description;
            h().service.setFault(randomFault(random, description));
            const ReadingWrite write = randomWrite(random, day);
            m_log << "online save under " + description;
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            h().service.clearFaults();
            break;
        }
        case 3: { // a save in flight on one client while another client saves
            ServiceFault slow;
            slow.path = "/Verbrauch/Speichern";
            slow.kind = ServiceFault::Kind::Delay;
            slow.delayMs = 200;
            slow.count = 1;
            h().service.setFault(slow);
            const ReadingWrite first = randomWrite(random, day);
            const ReadingWrite second = randomWrite(random, day);
            const bool secondOffline = random.bounded(2) == 0;
            m_log << QStringLiteral("save in flight, then %1 save")
                         .arg(secondOffline ? "offline" : "online");
            auto firstClient = h().repository();
            auto inFlight = firstClient->writeReading(first);
            QTest::qWait(50);
            h().connectivity.connected = !secondOffline;
            const WriteResult secondResult = QCoro::waitFor(h().repository()->writeReading(second));
            h().connectivity.connected = true;
            keep(first, QCoro::waitFor(std::move(inFlight)));
            keep(second, secondResult);
            h().service.clearFaults();
            break;
        }
        case 4:
            m_log << "pass";
            pass();
            break;
        case 5: { // a pass under a fault
            QString description;
            h().service.setFault(randomFault(random, description));
            m_log << "pass under " + description;
            pass();
            h().service.clearFaults();
            break;
        }
        default: { // two passes overlapping a save
            m_log << "overlapping passes around a save";
            auto firstClient = h().repository();
            auto running = firstClient->checkForConnectionAndTrySubmit();
            const ReadingWrite write = randomWrite(random, day);
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            pass();
            QCoro::waitFor(std::move(running));
            break;
        }
        }
    }

    h().service.clearFaults();
    for (int round = 0; round < 5 && h().store.listBox(BoxNames::saveBoxName).length() > 0;
         ++round) {
        pass();
    }
    if (const int left = h().store.listBox(BoxNames::saveBoxName).length()) {
        return QStringLiteral("%1 posts still queued").arg(left);
    }
    for (const auto& [reading, expected] : m_oracle) {
        double held = -1;
        for (const auto& stored : h().service.readings(reading.meter)) {
            if (stored["date"] == reading.date.toStdString()) {
                held = stored["value"].get<double>();
            }
        }
        if (held != expected) {
            return QStringLiteral("%1 on %2: service holds %3, last pressed %4")
                .arg(reading.meter, reading.date)
                .arg(held)
                .arg(expected);
        }
    }
    return {};
}

void QueueModelTest::lastPressedValueWins()
{
    // A fixed start keeps CI repeatable; QUEUE_MODEL_SEED explores other days.
    const quint32 base = qEnvironmentVariableIsSet("QUEUE_MODEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUEUE_MODEL_SEED"))
                             : 20261215u;
    for (int day = 0; day < seeds; ++day) {
        const quint32 seed = base + quint32(day);
        m_oracle.clear();
        m_log.clear();
        m_lastWrite.reset();
        const QString broken = fieldDay(seed, day);
        QVERIFY2(
            broken.isEmpty(),
            qPrintable(QStringLiteral("seed %1: %2\n%3").arg(seed).arg(broken, m_log.join('\n'))));
    }
}

QTEST_GUILESS_MAIN(QueueModelTest)
#include "tst_queue_model.moc"
