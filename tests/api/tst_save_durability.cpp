#include "ClientStack.h"
#include "api/InFlightJournal.h"
#include "app/RecordAdapters.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"
#include "utilities/BoxNames.h"
#include "utilities/PrefKeys.h"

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

// Within the meter's valid period; dates repeat, so a later save overwrites an earlier one.
QString dateOf(int index)
{
    return QDate::currentDate().addDays(-(index % 40)).toString("dd.MM.yyyy");
}

double valueOf(int index)
{
    return index + 0.5;
}

// Saves one reading after another as a user would, and reports each save before it starts and
// once the application acknowledged it.
int runSavingChild(const QStringList& arguments)
{
    const QUrl service(arguments[0]);
    ClientStack client(service, arguments[1], 5000);
    client.prefs->setString(PrefKey::sessionId, arguments[2]);
    client.prefs->setString(PrefKey::loginname, DemoAccounts::reader.login);
    client.prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    for (int index = arguments[3].toInt();; ++index) {
        std::printf("start %d\n", index);
        std::fflush(stdout);
        if (QCoro::waitFor(client.repository()->saveZW(meter, dateOf(index), valueOf(index)))) {
            std::printf("ack %d\n", index);
            std::fflush(stdout);
        }
    }
}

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
} // namespace

class SaveDurabilityTest : public QObject
{
    Q_OBJECT
private slots:
    void savesSurviveSigkillInFlight();
};

void SaveDurabilityTest::savesSurviveSigkillInFlight()
{
    ReferenceService service;
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QString session =
        service.login(DemoAccounts::reader.login, DemoAccounts::reader.password);
    QVERIFY(!session.isEmpty());
    // Slow answers, so that most kills land while a save is on its way.
    ServiceFault slow;
    slow.path = "/Verbrauch/SpeichernZaehlerwert";
    slow.kind = ServiceFault::Kind::Delay;
    slow.delayMs = 150;
    QVERIFY(service.setFault(slow));

    QTemporaryDir dir;
    QRandomGenerator random(4711);
    std::map<int, bool> acknowledged;
    int next = 0;
    int recoveredInFlight = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess child;
        child.start(
            QCoreApplication::applicationFilePath(),
            {childFlag, service.baseUrl().toString(), dir.path(), session, QString::number(next)});
        QVERIFY(child.waitForStarted());
        // Timed from its first save, so that a slow start (a busy machine, a sanitizer build)
        // does not turn every round into a kill before anything was sent.
        QVERIFY(child.waitForReadyRead(30000));
        QTest::qWait(int(random.bounded(0, 600)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        int lastStarted = next - 1;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const auto words = line.split(' ');
            if (words.size() == 2 && words[0] == "start") {
                lastStarted = words[1].toInt();
            } else if (words.size() == 2 && words[0] == "ack") {
                acknowledged[words[1].toInt()] = true;
            }
        }

        LocalStore store;
        registerRecordAdapters(store);
        store.init(dir.path());
        const int recovered = InFlightJournal::recover(store);
        recoveredInFlight += recovered;
        const auto kept = keptReadings(service, store);
        // Per date, the latest acknowledged save (and the one in flight when a journal entry
        // was recovered) must be kept, unless a later save of the same date replaced it.
        std::map<QString, int> latest;
        for (int index = 0; index <= lastStarted; ++index) {
            if (acknowledged.count(index) || (recovered > 0 && index == lastStarted)) {
                latest[dateOf(index)] = index;
            }
        }
        for (const auto& [date, index] : latest) {
            bool found = false;
            for (int later = index; later <= lastStarted && !found; ++later) {
                found = dateOf(later) == date && kept.count({date, valueOf(later)});
            }
            QVERIFY2(found, qPrintable(QString("round %1: save %2 lost").arg(round).arg(index)));
        }
        next = lastStarted + 1;
    }
    // Otherwise the rounds proved nothing.
    QVERIFY2(!acknowledged.empty() && recoveredInFlight > 0, "no save acknowledged or in flight");
    qInfo("%zu saves acknowledged, %d recovered from flight", acknowledged.size(),
          recoveredInFlight);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], childFlag) == 0) {
        return runSavingChild(app.arguments().mid(2));
    }
    SaveDurabilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_save_durability.moc"
