// A press survives the application dying at any moment before the answer: a child process
// saves one reading after another, or first sends the offline queue, and is killed at random
// moments while the service is slow at the session check or at the save, or while offline.
#include "ClientStack.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"
#include "preferences/PrefKeys.h"
#include "records/RecordAdapters.h"
#include "service/InFlightJournal.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <map>
#include <set>

namespace {
constexpr const char* childFlag = "--saving-child";
const char* const meter = DemoAccounts::meterOf1001;
// Dates repeat after this many saves, so that later saves overwrite earlier ones.
constexpr int datesInUse = 6;
constexpr int roundsPerCase = 12;

QString dateOf(int index)
{
    return QDate::currentDate().addDays(-(index % datesInUse)).toString("dd.MM.yyyy");
}

double valueOf(int index)
{
    return index + 0.5;
}

// Saves one reading after another as a user presses. "start N" is printed once the press is
// durable (the write runs up to its first wait before it returns), then how it ended. Mode
// "offline" saves without a connection; "resend" first sends the queue, as a start does.
int runSavingChild(const QStringList& arguments)
{
    const QUrl service(arguments[0]);
    const QString mode = arguments[4];
    ClientStack client(service, arguments[1], 5000);
    client.prefs->setString(PrefKey::sessionId, arguments[2]);
    client.prefs->setString(PrefKey::loginname, DemoAccounts::reader.login);
    client.connectivity.connected = mode != QLatin1String("offline");
    if (mode == QLatin1String("resend")) {
        std::printf("resending\n");
        std::fflush(stdout);
        QCoro::waitFor(client.repository()->checkForConnectionAndTrySubmit());
    }
    for (int index = arguments[3].toInt();; ++index) {
        ReadingWrite write;
        write.identZaehler = meter;
        write.datum = dateOf(index);
        write.wert = valueOf(index);
        write.lsNr = DemoAccounts::propertyWithOwnMeters;
        write.loginname = DemoAccounts::reader.login;
        const auto repository = client.repository();
        auto pressed = repository->writeReading(write);
        std::printf("start %d\n", index);
        std::fflush(stdout);
        const WriteResult result = QCoro::waitFor(std::move(pressed));
        const char* ending = result.kept()                                     ? "ack"
                             : result.outcome == WriteResult::Outcome::Refused ? "refused"
                                                                               : "lost";
        std::printf("%s %d\n", ending, index);
        std::fflush(stdout);
    }
}

// What the children printed, over all rounds.
struct Printed
{
    std::set<int> started;
    std::set<int> acknowledged;
    std::set<int> refused;
    int lastStarted = -1;

    void read(const QByteArray& output)
    {
        for (const QByteArray& line : output.split('\n')) {
            const auto words = line.split(' ');
            if (words.size() != 2) {
                continue;
            }
            const int index = words[1].toInt();
            if (words[0] == "start") {
                started.insert(index);
                lastStarted = std::max(lastStarted, index);
            } else if (words[0] == "ack") {
                acknowledged.insert(index);
            } else if (words[0] == "refused") {
                refused.insert(index);
            }
        }
    }
};

// Every (date, value) that the service holds or that waits in the queue.
std::set<std::pair<QString, double>> keptReadings(ReferenceService& service, LocalStore& store)
{
    std::set<std::pair<QString, double>> kept;
    for (const auto& reading : service.readings(meter)) {
        kept.insert({QString::fromStdString(reading["date"].get<std::string>()),
                     reading["value"].get<double>()});
    }
    for (const auto& post : store.listBox(BoxNames::saveBoxName).values()) {
        const auto json = storeValueToJson(post);
        kept.insert({QString::fromStdString(json["Zaehlerwert"]["Datum"].get<std::string>()),
                     json["Zaehlerwert"]["Wert"].get<double>()});
    }
    return kept;
}

// The save of that index, or a later one of the same date that replaced it, is kept. The one
// after the last printed may have been pressed just before the kill.
bool keptOrReplaced(int index, const Printed& printed,
                    const std::set<std::pair<QString, double>>& kept)
{
    for (int later = index; later <= printed.lastStarted + 1; later += datesInUse) {
        if (kept.count({dateOf(later), valueOf(later)})) {
            return true;
        }
    }
    return false;
}

ServiceFault slow(const char* path, int delayMs)
{
    ServiceFault fault;
    fault.path = path;
    fault.kind = ServiceFault::Kind::Delay;
    fault.delayMs = delayMs;
    return fault;
}
} // namespace

class SaveDurabilityTest : public QObject
{
    Q_OBJECT
private slots:
    void savesSurviveSigkillAtEveryStep_data();
    void savesSurviveSigkillAtEveryStep();
};

void SaveDurabilityTest::savesSurviveSigkillAtEveryStep_data()
{
    QTest::addColumn<int>("checkDelayMs");
    QTest::addColumn<int>("saveDelayMs");
    QTest::newRow("slow session check") << 150 << 0;
    QTest::newRow("slow save") << 0 << 150;
    QTest::newRow("both slow") << 80 << 80;
    QTest::newRow("prompt service") << 0 << 0;
}

void SaveDurabilityTest::savesSurviveSigkillAtEveryStep()
{
    QFETCH(int, checkDelayMs);
    QFETCH(int, saveDelayMs);
    ReferenceService service;
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QString session =
        service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
    QVERIFY(!session.isEmpty());
    if (checkDelayMs > 0) {
        QVERIFY(service.setFault(slow("/Session/CheckSession", checkDelayMs)));
    }
    if (saveDelayMs > 0) {
        QVERIFY(service.setFault(slow("/Verbrauch/SpeichernZaehlerwert", saveDelayMs)));
    }

    QTemporaryDir dir;
    QRandomGenerator random(4711);
    Printed printed;
    int recoveredInFlight = 0;
    int queued = 0;
    // Offline saves leave older values queued for the online saves after them; the queue is
    // then sent.
    const char* const modes[] = {"offline", "online", "online", "resend"};
    for (int round = 0; round < roundsPerCase; ++round) {
        const char* mode = modes[round % 4];
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {childFlag, service.baseUrl().toString(), dir.path(), session,
                     QString::number(printed.lastStarted + 1), QString::fromLatin1(mode)});
        QVERIFY(child.waitForStarted());
        // Anywhere within the pass over the queue, or a few presses in and then anywhere
        // within the waits of the one under way.
        const bool resending = qstrcmp(mode, "resend") == 0;
        const int marks = resending ? 1 : int(random.bounded(1, 7));
        const int windowMs = resending ? checkDelayMs + queued * (saveDelayMs + 10) + 20
                                       : checkDelayMs + saveDelayMs + 20;
        QByteArray output;
        QVERIFY(QTest::qWaitFor(
            [&] {
                output += child.readAllStandardOutput();
                return output.count(resending ? "resending" : "start ") >= marks;
            },
            30000));
        QTest::qWait(int(random.bounded(windowMs)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        output += child.readAllStandardOutput();
        printed.read(output);
        QVERIFY2(!output.contains("lost "), output.constData());

        LocalStore store;
        registerRecordAdapters(store);
        store.init(dir.path());
        recoveredInFlight += InFlightJournal::recover(store);
        queued = store.listBox(BoxNames::saveBoxName).length();
        const auto kept = keptReadings(service, store);
        for (const int index : printed.started) {
            QVERIFY2(printed.refused.count(index) || keptOrReplaced(index, printed, kept),
                     qPrintable(QString("round %1: save %2 lost").arg(round).arg(index)));
        }
    }
    // Otherwise the rounds proved nothing.
    QVERIFY2(!printed.acknowledged.empty(), "no save acknowledged");
    if (checkDelayMs + saveDelayMs > 0) {
        QVERIFY2(recoveredInFlight > 0, "no kill landed while a save was under way");
    }

    // Sent from the queue, the newest press of each date is what the service keeps: no value
    // recovered or queued before the kill overwrites a newer one.
    QVERIFY(service.clearFaults());
    ClientStack client(service.baseUrl(), dir.path(), 5000);
    QVERIFY(client.openSession(DemoAccounts::reader.login, session));
    QCoro::waitFor(client.repository()->checkForConnectionAndTrySubmit());
    QCOMPARE(client.store.listBox(BoxNames::saveBoxName).length(), 0);
    std::map<QString, double> held;
    for (const auto& reading : service.readings(meter)) {
        held[QString::fromStdString(reading["date"].get<std::string>())] =
            reading["value"].get<double>();
    }
    const int unprinted = printed.lastStarted + 1;
    for (int date = 0; date < datesInUse && date <= printed.lastStarted; ++date) {
        int newest = printed.lastStarted - (printed.lastStarted - date) % datesInUse;
        // Pressed just before a kill, it may have been kept and sent too.
        if (dateOf(unprinted) == dateOf(newest) && held[dateOf(newest)] == valueOf(unprinted)) {
            newest = unprinted;
        }
        QVERIFY2(held[dateOf(newest)] == valueOf(newest),
                 qPrintable(QString("%1 holds %2, not save %3")
                                .arg(dateOf(newest))
                                .arg(held[dateOf(newest)])
                                .arg(newest)));
    }
    qInfo("%zu saves pressed, %zu acknowledged, %d recovered from flight", printed.started.size(),
          printed.acknowledged.size(), recoveredInFlight);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 7 && qstrcmp(argv[1], childFlag) == 0) {
        return runSavingChild(app.arguments().mid(2));
    }
    SaveDurabilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_save_durability.moc"
