// A save whose store write or sync fails at each step in turn: it is never reported as kept
// without a durable copy, and once the service took the value it is never reported as failed.
#include "RepositoryHarness.h"
#include "fakes/FaultyVfs.h"
#include "fixtures/DemoAccounts.h"
#include "records/RecordAdapters.h"
#include "service/InFlightJournal.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreJson.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;
using Outcome = WriteResult::Outcome;

namespace {
const QString today = QDate::currentDate().toString("dd.MM.yyyy");

bool holds(const QList<ClientStack::Message>& messages, Kind kind, const QString& prefix)
{
    return std::any_of(messages.begin(), messages.end(), [&](const auto& message) {
        return message.kind == kind && message.text.startsWith(prefix);
    });
}

// Posts of the value in the queue or the journal of the store as it is on disk.
int durableCopies(const QString& directory, double value)
{
    LocalStore reopened;
    registerRecordAdapters(reopened);
    reopened.init(directory);
    int copies = 0;
    for (const char* box : {BoxNames::saveBoxName, InFlightJournal::boxName}) {
        for (const StoreValue& post : reopened.listBox(box).values()) {
            if (storeValueToJson(post)["Zaehlerwert"]["Wert"] == value) {
                ++copies;
            }
        }
    }
    return copies;
}
} // namespace

class SaveStoreFailuresTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStepOfASave_data();
    void everyStepOfASave();

private:
    // Fails the given write or sync of one save; false once the save makes fewer than that.
    bool saveFailingAt(bool online, bool failSync, int step);

    std::unique_ptr<RepositoryHarness> m_harness;
    QTemporaryDir m_parking; // holds the store while the saved one is read again
    FaultyVfs m_vfs;
    double m_nextValue = 1000;
};

void SaveStoreFailuresTest::initTestCase()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 3000);
    QVERIFY2(m_harness->service.isRunning(), qPrintable(m_harness->service.errorString()));
    QVERIFY(m_harness->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
}

void SaveStoreFailuresTest::everyStepOfASave_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("failSync");
    QTest::newRow("offline, each write") << false << false;
    QTest::newRow("offline, each sync") << false << true;
    QTest::newRow("accepted, each write") << true << false;
    QTest::newRow("accepted, each sync") << true << true;
}

void SaveStoreFailuresTest::everyStepOfASave()
{
    QFETCH(bool, online);
    QFETCH(bool, failSync);
    // An offline save writes the journal, the queue and clears the journal; an accepted one
    // writes the journal, clears it and records the take-over. Every file write or sync of
    // these fails once in turn.
    int step = 1;
    while (saveFailingAt(online, failSync, step)) {
        if (QTest::currentTestFailed()) {
            return;
        }
        ++step;
        QVERIFY2(step < 100, "the save never stopped writing");
    }
    QVERIFY(step > 3);
}

bool SaveStoreFailuresTest::saveFailingAt(bool online, bool failSync, int step)
{
    RepositoryHarness& h = *m_harness;
    QTemporaryDir directory;
    h.store.init(directory.path(), QString::fromStdString(m_vfs.name()));
    h.connectivity.connected = online;
    h.clearMessages();

    ReadingWrite write;
    write.identZaehler = DemoAccounts::meterOf1001;
    write.datum = today;
    write.wert = m_nextValue++;
    write.lsNr = DemoAccounts::propertyWithOwnMeters;
    write.loginname = DemoAccounts::reader.login;
    if (failSync) {
        m_vfs.failSync(step, SQLITE_FULL);
    } else {
        m_vfs.failWrite(step, SQLITE_FULL);
    }
    const WriteResult result = QCoro::waitFor(h.repository()->writeReading(write));
    const bool fired = m_vfs.faultFired();
    m_vfs.disarm();
    const auto messages = h.messages();
    h.store.init(m_parking.path());
    const int copies = durableCopies(directory.path(), write.wert);
    if (!fired) {
        return false;
    }

    const QByteArray where = QByteArray(failSync ? "sync " : "write ") + QByteArray::number(step);
    if (online) {
        // The service took it: whatever the store did afterwards, it is a success.
        [&] {
            QVERIFY2(result.outcome == Outcome::Accepted, where);
            QVERIFY2(!holds(messages, Kind::Error, "Speichern nicht möglich"), where);
        }();
        double held = -1;
        for (const auto& reading : h.service.readings(DemoAccounts::meterOf1001)) {
            if (reading["date"] == today.toStdString()) {
                held = reading["value"].get<double>();
            }
        }
        [&] {
            QVERIFY2(held == write.wert, where);
        }();
    } else if (result.outcome == Outcome::Queued) {
        [&] {
            QVERIFY2(copies >= 1, where);
            QVERIFY2(holds(messages, Kind::Info, "Übermittlung wurde offline gespeichert"), where);
        }();
    } else {
        [&] {
            QVERIFY2(result.outcome == Outcome::NotSaved, where);
            QVERIFY2(holds(messages, Kind::Error, "Speichern nicht möglich"), where);
            QVERIFY2(!holds(messages, Kind::Info, "Übermittlung wurde offline gespeichert"), where);
        }();
    }
    return true;
}

QTEST_GUILESS_MAIN(SaveStoreFailuresTest)
#include "tst_save_store_failures.moc"
