// Random field days against the reference service: offline and online saves, deletions, saves
// in flight on two clients, replacements at the front of the queue, dates the service refuses
// and resubmission passes under delays, drops and refusals; the reader sends refused posts
// again, corrects them with a new press or discards them. Whatever happened, once the queue has
// drained and every refused post is corrected or discarded, the service holds, for every meter,
// view and date, the last value the user pressed and kept; a value he took back never reached
// it, and every discarded post is in the discard log with the service's reason.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QRandomGenerator>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <tuple>

using Outcome = WriteResult::Outcome;

namespace {
// Number of simulated field days; day i runs with seed base + i, so a failing day can be replayed
// from its seed alone.
constexpr int seeds = 40;
// Random steps drawn per day before the drain phase empties the queue and the day is checked.
constexpr int stepsPerDay = 14;

// Key of one reading on the service: meter, view (flat when isZaehler, else property) and date;
// the value is not part of the key, so every press on the same meter, view and date lands on one
// oracle entry.
struct Reading
{
    QString meter;
    bool isZaehler;
    QString date;
    bool operator<(const Reading& other) const
    {
        // Lexicographic order over the three fields through std::tie, which std::map needs as its
        // key order.
        return std::tie(meter, isZaehler, date) <
               std::tie(other.meter, other.isZaehler, other.date);
    }
    // Derived from operator<: two readings differ exactly when one orders before the other, so
    // equality means all three fields match.
    bool operator!=(const Reading& other) const { return *this < other || other < *this; }
};

// The last value pressed and kept per reading; -1 = deleted.
using Oracle = std::map<Reading, double>;

// lsNr, value and deletion flag are dropped, so a deletion and a save on the same meter, view and
// date map to the same key.
Reading readingOf(const ReadingWrite& write)
{
    return {write.identZaehler, write.isZaehler, write.datum};
}

// Two dates a day, inside the valid period (the last 60 days).
QString validDate(QRandomGenerator& random, int day)
{
    // daysBack is 2 * (day % 28) plus 0 or 1; day 5 gives 10 or 11, day 27 gives 54 or 55, the
    // largest, still inside 60 days. Day 33 reuses day 5's dates.
    const int daysBack = 2 * (day % 28) + random.bounded(2);
    return QDate::currentDate().addDays(-daysBack).toString("dd.MM.yyyy");
}

// Outside the period the service takes (60 days back to 14 ahead).
QString refusedDate(QRandomGenerator& random)
{
    // Either 61 to 80 days back, past the 60-day limit, or 15 to 24 days ahead (negative
    // daysBack), past the 14-day limit.
    const int daysBack = random.bounded(2) ? 61 + random.bounded(20) : -15 - random.bounded(10);
    return QDate::currentDate().addDays(-daysBack).toString("dd.MM.yyyy");
}

bool inValidPeriod(const QString& date)
{
    // daysTo is positive for past dates and negative for future ones, so the inclusive range
    // -14..60 mirrors the service's period; refusedDate never lands inside it.
    const qint64 daysBack = QDate::fromString(date, "dd.MM.yyyy").daysTo(QDate::currentDate());
    return daysBack >= -14 && daysBack <= 60;
}

// What the ledger's discard log must show for one discard made by the test: the post as a JSON
// dump string, compared textually, and the refusal reason read just before discarding.
struct Discard
{
    std::string post;
    QString reason;
};

const char* const flatSave = "/Verbrauch/SpeichernZaehlerwert";
const char* const propertySave = "/Verbrauch/SpeichernZaehlerLSwert";

// A fault on one view's save endpoint, or on both (the service matches whole path segments, so
// each endpoint gets its own).
std::vector<ServiceFault> randomFault(QRandomGenerator& random, QString& description)
{
    ServiceFault fault;
    // endpoints 0 targets the flat save, 1 the property save, 2 both; for 2 the first fault goes
    // on the flat path and a copy is added for the property path below.
    const int endpoints = random.bounded(3);
    fault.path = endpoints == 1 ? propertySave : flatSave;
    // The fault's count is drawn from 0 to 2.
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
    // Produces log text such as "drop×2 on both"; for one endpoint the path itself is named.
    description +=
        QStringLiteral("×%1 on %2").arg(fault.count).arg(endpoints == 2 ? "both" : fault.path);
    std::vector<ServiceFault> faults{fault};
    // The copy keeps kind, count, delay and message, so both endpoints see the same fault.
    if (endpoints == 2) {
        fault.path = propertySave;
        faults.push_back(fault);
    }
    return faults;
}
} // namespace

// Runs the random field days against one long-lived harness; the service and discard log carry
// over between days, while the oracle and per-day state are reset in lastPressedValueWins.
class QueueModelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lastPressedValueWins();

private:
    RepositoryHarness& h() { return *m_harness; }
    void setFaults(const std::vector<ServiceFault>& faults);
    // The save box is the post queue; refusedPosts and resolveRefused address its entries by
    // index, id and sequence.
    ListBox& queue() { return h().store.listBox(BoxNames::saveBoxName); }
    ReadingWrite randomWrite(QRandomGenerator& random, int day);
    void keep(const ReadingWrite& write, const WriteResult& result);
    // The reader answers the refused queued post with that id: sends it again (when mayRetry),
    // corrects it with a new press, or discards it.
    void resolveRefused(QRandomGenerator& random, int day, qint64 id, bool mayRetry);
    std::vector<qint64> refusedPosts();
    // The refused post no longer stands for its reading.
    void withdraw(const ReadingWrite& refused);
    // Runs one seeded day, drains the queue and returns the first mismatch, or an empty string
    // when the day held.
    QString fieldDay(quint32 seed, int day);
    QString checkService();

    // Created once in initTestCase, so every day shares one service, store and queue ledger.
    std::unique_ptr<RepositoryHarness> m_harness;
    // The two writable flat meters chosen in initTestCase; randomWrite picks among them and the
    // property meter.
    std::vector<RepositoryHarness::Meter> m_meters;
    Oracle m_oracle;
    // Readings whose last kept press was refused and then corrected elsewhere or discarded:
    // the service must not hold that value.
    Oracle m_withdrawn;
    // This day's discards in the order made; fieldDay compares them with the entries the ledger's
    // log gained during the day.
    std::vector<Discard> m_discards;
    // The previous press, which randomWrite may reuse to model the user correcting the value just
    // entered.
    std::optional<ReadingWrite> m_lastWrite;
    // Trace of the day's steps, printed with the seed when a check fails.
    QStringList m_log;
    // Never reset between days, so every non-deletion press carries a value no other press has;
    // withdraw relies on that to recognise one press by its value.
    double m_nextValue = 1;
};

void QueueModelTest::initTestCase()
{
    // Built once for all days, so queue and discard log persist from day to day.
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 1000);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // Two writable meters are requested; the comparison stops the test if fewer come back.
    m_meters = h().writableMeters(2);
    QCOMPARE(m_meters.size(), std::size_t(2));
}

ReadingWrite QueueModelTest::randomWrite(QRandomGenerator& random, int day)
{
    ReadingWrite write;
    // One time in three after any press, the meter, view, lsNr and date (refused or not) are
    // reused, so a later press targets the same reading.
    if (m_lastWrite && random.bounded(3) == 0) {
        write = *m_lastWrite; // the user corrects the reading just entered
    } else {
        // pick ranges over 0..size; the extra value selects the property meter in property view.
        const int pick = random.bounded(int(m_meters.size()) + 1);
        if (pick == int(m_meters.size())) {
            write.identZaehler = DemoAccounts::propertyMeterOf1001;
            write.lsNr = DemoAccounts::propertyWithOwnMeters;
            write.isZaehler = false;
        } else {
            write.identZaehler = m_meters[std::size_t(pick)].ident;
            write.lsNr = m_meters[std::size_t(pick)].lsNr;
        }
        // One date in four is outside the period, so the service refuses the post.
        write.datum = random.bounded(4) == 0 ? refusedDate(random) : validDate(random, day);
        write.loginname = DemoAccounts::reader.login;
    }
    // A reused write must not claim to correct a queued post; only resolveRefused sets corrects.
    write.corrects.reset();
    write.pressedAt = QDateTime::currentDateTime();
    // One press in six is a deletion; its wert of -1 matches the value checkService reports for a
    // reading the service does not hold.
    write.deletion = random.bounded(6) == 0;
    write.wert = write.deletion ? -1 : m_nextValue++;
    m_lastWrite = write;
    return write;
}

// Only a kept press changes the oracle; one not kept leaves the previous expectation standing.
void QueueModelTest::keep(const ReadingWrite& write, const WriteResult& result)
{
    m_log << QStringLiteral("  %1 %2 %3 %4 -> %5")
                 .arg(write.identZaehler, write.isZaehler ? "flat" : "property", write.datum)
                 .arg(write.wert)
                 .arg(int(result.outcome));
    if (result.kept()) {
        m_oracle[readingOf(write)] = write.wert;
        // A kept press now stands for the reading, so an older withdrawn value no longer needs to
        // be absent from the service.
        m_withdrawn.erase(readingOf(write));
    }
}

void QueueModelTest::setFaults(const std::vector<ServiceFault>& faults)
{
    for (const ServiceFault& fault : faults) {
        QVERIFY(h().service.setFault(fault));
    }
}

// Ids of queued entries whose current sequence the ledger marks refused; the state is looked up by
// id and sequence, so an entry replaced under its id by a new sequence is judged on that new
// version.
std::vector<qint64> QueueModelTest::refusedPosts()
{
    std::vector<qint64> refused;
    for (int i = 0; i < queue().length(); ++i) {
        if (h().queueLedger.isRefused(queue().idAt(i), queue().sequenceAt(i))) {
            refused.push_back(queue().idAt(i));
        }
    }
    return refused;
}

// Called once the refused press's reading is corrected elsewhere or discarded.
void QueueModelTest::withdraw(const ReadingWrite& refused)
{
    const auto last = m_oracle.find(readingOf(refused));
    // Values are unique per press, so a different value means a later kept press already owns the
    // reading and the refused one never stood for it.
    if (last == m_oracle.end() || last->second != refused.wert) {
        return; // a later press stands for the reading
    }
    m_oracle.erase(last);
    // A withdrawn deletion expects absence, which cannot be told from nothing having been written,
    // so only saved values are recorded as forbidden.
    if (!refused.deletion) {
        m_withdrawn[readingOf(refused)] = refused.wert;
    }
}

void QueueModelTest::resolveRefused(QRandomGenerator& random, int day, qint64 id, bool mayRetry)
{
    // Looked up again because an earlier resolution in the same drain round may already have
    // removed or replaced this entry.
    const int index = queue().indexOfId(id);
    if (index < 0 || !h().queueLedger.isRefused(id, queue().sequenceAt(index))) {
        return;
    }
    const qint64 sequence = queue().sequenceAt(index);
    const StoreValue post = queue().getAt(index);
    const ReadingWrite refused = ReadingWrite::fromPost(post);
    // With mayRetry false (the drain) only discard or correct are drawn; a retry of a date refusal
    // would be refused again and the drain might not finish.
    switch (random.bounded(mayRetry ? 3 : 2)) {
    case 0: {
        // The reason is read before discard so it can be matched against the log entry the discard
        // writes.
        const QString reason = h().queueLedger.stateOf(id, sequence).refusal;
        m_log << "  discard " + describeReading(post) + " (" + reason + ")";
        // The press counts as withdrawn and logged only when the ledger confirms the discard.
        if (h().queueLedger.discard(id, sequence)) {
            withdraw(refused);
            m_discards.push_back({storeValueToJson(post).dump(), reason});
        }
        break;
    }
    case 1: {
        // The correction keeps the refused post's meter, view and lsNr; only date, value and flags
        // change.
        ReadingWrite correction = refused;
        correction.pressedAt = QDateTime::currentDateTime();
        // A date the service refuses is moved into the period; a post refused by a fault keeps its
        // date, so the correction targets the same reading.
        if (!inValidPeriod(correction.datum)) {
            correction.datum = validDate(random, day);
        }
        correction.deletion = false;
        correction.wert = m_nextValue++;
        // Links the correction to the exact refused version through its id and sequence.
        correction.corrects = std::pair{id, sequence};
        const bool online = random.bounded(2) == 0;
        m_log << QStringLiteral("  correct %1 %2")
                     .arg(describeReading(post), online ? "online" : "offline");
        // Connectivity is forced only for this press and restored at once, so later passes run
        // online.
        h().connectivity.connected = online;
        const WriteResult result = QCoro::waitFor(h().repository()->writeReading(correction));
        h().connectivity.connected = true;
        keep(correction, result);
        // When the correction keeps the same reading, keep has already replaced the oracle value;
        // only a correction on another date leaves the refused reading to be withdrawn.
        if (result.kept() && readingOf(correction) != readingOf(refused)) {
            withdraw(refused);
        }
        break;
    }
    default:
        m_log << "  send again " + describeReading(post);
        // Returns the post to waiting, so the next pass sends it again.
        h().queueLedger.retry(id, sequence);
        break;
    }
}

// One day's random steps; returns the first difference from the oracle, or "".
QString QueueModelTest::fieldDay(quint32 seed, int day)
{
    // The generator is seeded per day, so the steps and values of a failing seed repeat exactly.
    QRandomGenerator random(seed);
    const auto pass = [this] {
        QCoro::waitFor(h().repository()->checkForConnectionAndTrySubmit());
    };
    // The ledger's discard log survives from earlier days; only entries past this size belong to
    // today.
    const std::size_t discardLogBefore = h().queueLedger.discarded().size();
    for (int step = 0; step < stepsPerDay; ++step) {
        // Values 0 to 7: case 6 reaches the default branch, so each step kind has one chance in
        // eight.
        switch (random.bounded(8)) {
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
            // The faults are installed before the press so its own request meets them, and cleared
            // right after.
            setFaults(randomFault(random, description));
            const ReadingWrite write = randomWrite(random, day);
            m_log << "online save under " + description;
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            h().service.clearFaults();
            break;
        }
        case 3: { // a save in flight on one client while another client saves
            // The second press may reuse the first's reading (one time in three), putting two
            // saves of one reading in flight together.
            const ReadingWrite first = randomWrite(random, day);
            const ReadingWrite second = randomWrite(random, day);
            // A single delay on the first press's endpoint keeps its request pending while the
            // second press runs.
            ServiceFault slow;
            slow.path = first.isZaehler ? flatSave : propertySave;
            slow.kind = ServiceFault::Kind::Delay;
            slow.delayMs = 200;
            slow.count = 1;
            setFaults({slow});
            const bool secondOffline = random.bounded(2) == 0;
            m_log << QStringLiteral("save in flight, then %1 save")
                         .arg(secondOffline ? "offline" : "online");
            auto firstClient = h().repository();
            auto inFlight = firstClient->writeReading(first);
            // Lets the event loop run so the first request is under way before the second client
            // presses.
            QTest::qWait(50);
            h().connectivity.connected = !secondOffline;
            const WriteResult secondResult = QCoro::waitFor(h().repository()->writeReading(second));
            h().connectivity.connected = true;
            // The first press is kept before the second because it was pressed first; when both
            // hit one reading the oracle ends with the second value, the one the user pressed
            // last.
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
            setFaults(randomFault(random, description));
            m_log << "pass under " + description;
            pass();
            h().service.clearFaults();
            break;
        }
        case 7: { // the reader answers a refused post
            const auto refused = refusedPosts();
            m_log << QStringLiteral("answer a refused post (%1 refused)").arg(refused.size());
            if (!refused.empty()) {
                // A random refused post is answered, and resending is allowed here.
                resolveRefused(random, day, refused[random.bounded(int(refused.size()))], true);
            }
            break;
        }
        default: { // two passes overlapping a save
            m_log << "overlapping passes around a save";
            auto firstClient = h().repository();
            // A pass is started without waiting, then a save and a full pass run while it is still
            // going; it is awaited last.
            auto running = firstClient->checkForConnectionAndTrySubmit();
            const ReadingWrite write = randomWrite(random, day);
            keep(write, QCoro::waitFor(h().repository()->writeReading(write)));
            pass();
            QCoro::waitFor(std::move(running));
            break;
        }
        }
    }

    // The drain runs with no faults, so only dates outside the period can still be refused.
    h().service.clearFaults();
    m_log << "drain";
    // Up to eight rounds of a pass followed by answering every refused post with a discard or a
    // correction; the loop stops as soon as the queue is empty.
    for (int round = 0; round < 8 && queue().length() > 0; ++round) {
        pass();
        for (const qint64 id : refusedPosts()) {
            resolveRefused(random, day, id, false);
        }
    }
    // A post still queued after the drain fails the day before the service is compared.
    if (const int left = queue().length()) {
        return QStringLiteral("%1 posts still queued").arg(left);
    }
    const auto discarded = h().queueLedger.discarded();
    // The log must have grown by exactly the number of discards made today.
    if (discarded.size() != discardLogBefore + m_discards.size()) {
        return QStringLiteral("%1 posts discarded, the log grew by %2")
            .arg(m_discards.size())
            .arg(discarded.size() - discardLogBefore);
    }
    for (std::size_t i = 0; i < m_discards.size(); ++i) {
        const DiscardedPost& logged = discarded[discardLogBefore + i];
        if (storeValueToJson(logged.post).dump() != m_discards[i].post ||
            logged.reason != m_discards[i].reason || m_discards[i].reason.isEmpty()) {
            return QStringLiteral("discard log entry %1: %2 (%3), discarded %4 (%5)")
                .arg(i)
                .arg(describeReading(logged.post), logged.reason,
                     QString::fromStdString(m_discards[i].post), m_discards[i].reason);
        }
    }
    return checkService();
}

QString QueueModelTest::checkService()
{
    // Looks the reading up by meter and date; when several stored entries match, the last one
    // wins, and -1 stands for no entry.
    const auto held = [this](const Reading& reading) {
        double value = -1;
        for (const auto& stored : h().service.readings(reading.meter)) {
            if (stored["date"] == reading.date.toStdString()) {
                value = stored["value"].get<double>();
            }
        }
        return value;
    };
    // Withdrawn values are checked first: the service must not hold a value the reader took back.
    for (const auto& [reading, withdrawn] : m_withdrawn) {
        if (held(reading) == withdrawn) {
            return QStringLiteral("%1 on %2: the service holds %3, which the reader took back")
                .arg(reading.meter, reading.date)
                .arg(withdrawn);
        }
    }
    // A deletion expects -1, meaning the service holds nothing for that meter and date.
    for (const auto& [reading, expected] : m_oracle) {
        if (const double value = held(reading); value != expected) {
            return QStringLiteral("%1 on %2: service holds %3, last pressed %4")
                .arg(reading.meter, reading.date)
                .arg(value)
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
        // Oracle, discards, log and last press are reset per day; the harness and m_nextValue
        // carry over, so values stay unique across all days.
        m_oracle.clear();
        m_withdrawn.clear();
        m_discards.clear();
        m_log.clear();
        m_lastWrite.reset();
        const QString broken = fieldDay(seed, day);
        // On failure the message names the seed and the day's full step log, so the day can be
        // replayed through QUEUE_MODEL_SEED.
        QVERIFY2(
            broken.isEmpty(),
            qPrintable(QStringLiteral("seed %1: %2\n%3").arg(seed).arg(broken, m_log.join('\n'))));
    }
}

QTEST_GUILESS_MAIN(QueueModelTest)
#include "tst_queue_model.moc"
