#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "core/service/FakeConnectivity.h"
#include "fixtures/DemoAccounts.h"
#include "store/LocalStore.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <sqlite3.h>

namespace {
const QString meter = QString::fromLatin1(DemoAccounts::meterOf1001);

QString dayText(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy"));
}

QString dataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Overwrites the first page of the cached lists' b-tree, as a bad flash block would: the
// store no longer passes its check, the queue's own pages are sound.
bool damageCachedLists(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size)"
                       " FROM sqlite_schema WHERE name = 'keyed_entries'",
                       -1, &stmt, nullptr);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    const qint64 root = found ? sqlite3_column_int64(stmt, 0) : 0;
    const qint64 pageSize = found ? sqlite3_column_int64(stmt, 1) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile file(path);
    if (root < 1 || !file.open(QIODevice::ReadWrite) || !file.seek((root - 1) * pageSize)) {
        return false;
    }
    return file.write(QByteArray(int(pageSize), '\xa5')) == pageSize;
}
} // namespace

// A store damaged between two runs: the application starts on a fresh one, tells the reader
// what it kept, and the kept readings go out when the network returns.
class DamagedStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void queuedReadingsSurviveADamagedStore();

private:
    int queued() const { return m_gui->app().holders().savedPosts().count(); }
    std::unique_ptr<GuiHarness> m_gui;
};

void DamagedStoreTest::init()
{
    QSettings().clear();
    QDir(dataDirectory()).removeRecursively();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

void DamagedStoreTest::cleanup()
{
    m_gui.reset();
}

void DamagedStoreTest::queuedReadingsSurviveADamagedStore()
{
    const QString today = dayText(0);
    const QString yesterday = dayText(-1);
    QVERIFY(m_gui->openDemoMeter());
    m_gui->connectivity().set(false);
    QVERIFY(m_gui->useReadingDate(yesterday) && m_gui->saveValue("31"));
    QVERIFY(m_gui->useReadingDate(today) && m_gui->saveValue("32"));
    QTRY_COMPARE(queued(), 2);
    m_gui->close();

    const QString store = QDir(dataDirectory()).filePath(LocalStore::fileName);
    QVERIFY(damageCachedLists(store));

    // The next start: still offline, the reader is told what happened.
    m_gui->connectedAtLaunch = false;
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("storeRecoveryText"));
    QCOMPARE(m_gui->item("storeRecoveryText")->property("text").toString(),
             "Der lokale Speicher war beschädigt und wurde neu angelegt. 2 wartende Ablesewerte "
             "wurden übernommen. Eine Kopie der beschädigten Datei wurde aufbewahrt.");
    QCOMPARE(queued(), 2);
    // Two literals, so that no "??-" stands in the source: compilers still warn on trigraphs.
    QCOMPARE(QDir(dataDirectory())
                 .entryList({"zelvora-store.sqlite.damaged-????????"
                             "-??????"})
                 .size(),
             1);
    QVERIFY(m_gui->click("storeRecoveryOk"));
    QVERIFY(m_gui->waitForGone("storeRecoveryText"));

    // The network returns: the kept readings go by themselves.
    m_gui->connectivity().set(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_gui->serviceValue(meter, yesterday), 31.0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_gui->serviceValue(meter, today), 32.0, 20000);
    QTRY_COMPARE(queued(), 0);

    // Told once: the next start opens the fresh store as it is.
    m_gui->close();
    QVERIFY(m_gui->launch());
    QVERIFY(!m_gui->waitForItem("storeRecoveryText", 1000));
}

ZELVORA_GUI_TEST_MAIN(DamagedStoreTest)

#include "tst_damaged_store.moc"
