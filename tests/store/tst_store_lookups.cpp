// What the store keeps between lookups: keys found missing, prepared statements. The box must
// still answer exactly what the file holds.
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "fakes/FaultyVfs.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"
#include "utilities/BoxNames.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Marks an absent key in step strings and in both textOf and fileText, so a miss in the box and a
// miss in the file compare equal.
const QString missing = QStringLiteral("-");

// Encodes text the way the store writes a value. The adapter registry is empty since only plain
// strings are written here, and the bytes are used to plant rows directly in the file.
QByteArray encodedText(const QString& text)
{
    const AdapterRegistry noRecords;
    StoreWriter writer(noRecords);
    writer.write(text);
    return writer.bytes();
}

// Turns a box lookup into the same text form fileText gives, so the box's answer and the file's
// answer compare as strings.
QString textOf(const std::optional<StoreValue>& value)
{
    return value ? *value->as<QString>() : missing;
}
} // namespace

class StoreLookupsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxAnswersWhatTheFileHolds_data();
    void boxAnswersWhatTheFileHolds();
    void missIsNotAskedOfTheFileAgain();
    void closingFinalizesEveryStatement();
    void failedStepLeavesItsStatementUsable();

private:
    // Looked up again on every use, because closingFinalizesEveryStatement replaces m_store and a
    // stored reference would dangle.
    KeyedBox& cache() { return m_store->keyedBox(BoxNames::cacheBoxName); }
    QString fileText(const QString& key) const;
    void changeBehindTheBox(const QStringList& keys, const QString& text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultyVfs> m_vfs;
    std::unique_ptr<LocalStore> m_store;
};

// Each test function gets a fresh directory, a fresh fault-injecting VFS and a store opened
// through that VFS by name, so armed faults and remembered misses never carry over.
void StoreLookupsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_vfs = std::make_unique<FaultyVfs>();
    m_store = openStore(m_dir->path(), QString::fromStdString(m_vfs->name()));
}

// Torn down in reverse order of creation: the store must close its file before the VFS it was
// opened through and the directory holding the file go away.
void StoreLookupsTest::cleanup()
{
    m_store.reset();
    m_vfs.reset();
    m_dir.reset();
}

// Reads the cache box's row straight from the file, past the store and anything it keeps between
// lookups, and decodes it as text; gives the missing mark when the file has no such row.
QString StoreLookupsTest::fileText(const QString& key) const
{
    const AdapterRegistry noRecords;
    const auto bytes =
        RawStoreFile(m_dir->filePath(LocalStore::fileName)).keyedValue(BoxNames::cacheBoxName, key);
    return bytes ? *StoreReader(noRecords, *bytes).readEntire().as<QString>() : missing;
}

// Writes the same encoded text under each key through a separate raw connection, so the box's own
// connection takes no part in the change.
void StoreLookupsTest::changeBehindTheBox(const QStringList& keys, const QString& text)
{
    RawStoreFile file(m_dir->filePath(LocalStore::fileName));
    for (const QString& key : keys) {
        file.putKeyed(BoxNames::cacheBoxName, key, encodedText(text));
    }
}

void StoreLookupsTest::boxAnswersWhatTheFileHolds_data()
{
    // Steps: "get k v" expects v ("-": missing), "has k 0|1", "put k v", "put! k v" is a put
    // whose write fails.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("put after a miss") << QStringList{"get a -", "put a 1", "get a 1"};
    QTest::newRow("put after a miss seen twice")
        << QStringList{"get a -", "get a -", "has a 0", "put a 1", "has a 1", "get a 1"};
    QTest::newRow("put after a miss seen by containsKey")
        << QStringList{"has a 0", "put a 1", "get a 1"};
    QTest::newRow("failed put after a miss stays a miss")
        << QStringList{"get a -", "put! a 1", "get a -", "has a 0", "put a 2", "get a 2"};
    QTest::newRow("failed put after a hit keeps the value")
        << QStringList{"put a 1", "get a 1", "put! a 2", "get a 1", "put a 3", "get a 3"};
}

// Each step is dispatched on its first word; any word other than get, has or put is taken as put!,
// which arms the VFS to fail a write and expects the put to throw.
void StoreLookupsTest::boxAnswersWhatTheFileHolds()
{
    QFETCH(QStringList, steps);
    QStringList keysSeen;
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        const QString& key = words[1];
        const QString& text = words[2];
        if (words[0] == "get") {
            QCOMPARE(textOf(cache().get(key)), text);
        } else if (words[0] == "has") {
            QCOMPARE(cache().containsKey(key), text == "1");
        } else if (words[0] == "put") {
            cache().put(key, text);
        } else {
            m_vfs->failWrite(1);
            QVERIFY_THROWS_EXCEPTION(StoreError, cache().put(key, text));
            QVERIFY(m_vfs->faultFired());
        }
        // Every key touched so far is rechecked after each step, so a stale remembered miss or
        // value shows up at the step that caused it.
        keysSeen << key;
        // After every step: what the box says is what the file holds.
        for (const QString& seen : std::as_const(keysSeen)) {
            QVERIFY2(textOf(cache().get(seen)) == fileText(seen), qPrintable(step + ": " + seen));
        }
    }
}

void StoreLookupsTest::missIsNotAskedOfTheFileAgain()
{
    QCOMPARE(textOf(cache().get("a")), missing);
    QVERIFY(!cache().containsKey("b"));
    // Only the box writes the file while it is open; a row put behind its back is not seen.
    changeBehindTheBox({"a", "b"}, "behind");
    QCOMPARE(textOf(cache().get("a")), missing);
    QVERIFY(!cache().get("b"));
    QVERIFY(!cache().containsKey("a"));
    cache().put("a", "1");
    QCOMPARE(textOf(cache().get("a")), QString("1"));
    QVERIFY(cache().containsKey("a"));
}

void StoreLookupsTest::closingFinalizesEveryStatement()
{
    // Turns a warning about an unclean close into a test failure.
    QTest::failOnWarning(QRegularExpression("not closed cleanly"));
    // The write-ahead log SQLite keeps beside the database file; it must be gone after each close.
    const QString log = m_dir->filePath(LocalStore::fileName) + "-wal";
    m_store.reset();
    for (int session = 0; session < 3; ++session) {
        m_store = openStore(m_dir->path());
        auto& queue = m_store->listBox(BoxNames::saveBoxName);
        // Each earlier session added A and C and deleted one row, so session n opens with n rows:
        // session 2 sees 2.
        QCOMPARE(queue.length(), session);
        // The value put in the previous session, so session 2 expects "1"; the first session finds
        // nothing.
        QCOMPARE(textOf(cache().get("k")), session == 0 ? missing : QString::number(session - 1));
        QCOMPARE(cache().keys().size(), std::size_t(session == 0 ? 0 : 1));
        cache().put("k", QString::number(session));
        queue.add("A");
        queue.putAt(0, "B");
        queue.add("C");
        // Before this line the queue holds session + 2 rows, so index session + 1 is the last one,
        // C, just added.
        queue.deleteAt(session + 1);
        m_store.reset();
        // Only a connection that finalized all its statements closes and removes its log.
        QVERIFY(!QFile::exists(log));
    }
}

void StoreLookupsTest::failedStepLeavesItsStatementUsable()
{
    // Larger than SQLite's page cache: the write spills to the log while the statement steps.
    const QString large(4 * 1024 * 1024, 'x');
    cache().put("k", "small");
    m_vfs->failWrite(1);
    // The large value makes the write fail while the statement is stepping; the file must still
    // hold the small value afterwards.
    QVERIFY_THROWS_EXCEPTION(StoreError, cache().put("k", large));
    QVERIFY(m_vfs->faultFired());
    QCOMPARE(fileText("k"), QString("small"));

    // The same put run again after its failure must succeed, and so must a different key after it.
    cache().put("k", large);
    cache().put("k2", "next");
    QCOMPARE(fileText("k"), large);
    QCOMPARE(fileText("k2"), QString("next"));
}

QTEST_GUILESS_MAIN(StoreLookupsTest)
#include "tst_store_lookups.moc"
