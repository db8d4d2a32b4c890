/*
 * Checks that the store's box changes either take full effect or leave both the in-memory box and
 * the file untouched. It covers a row deleted by another connection, injected write, disk-full and
 * sync errors from FaultyVfs, and a lock held by another writer. filledStore opens a store through
 * the faulty VFS holding A, B, C and the cached value v1, and change applies one of four edits.
 * Contents records the queue texts, their sequence numbers and the cached value, read either
 * through the store's boxes or straight from the file with RawStoreFile, so the two views can be
 * compared. The main test first counts the calls a change makes, then fails each of them in turn
 * in a fresh store.
 */
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "fakes/FaultyVfs.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {
QStringList texts(const ListBox& box)
{
    QStringList result;
    for (const auto& value : box.values()) {
        // Every queue value in these tests is text, so the QString conversion is dereferenced
        // without a check.
        result << *value.as<QString>();
    }
    return result;
}

// What a store holds, as far as these tests change it.
struct Contents
{
    QStringList queue;
    QList<qint64> sequences;
    QString cached;

    static Contents of(LocalStore& store)
    {
        Contents contents;
        auto& queue = store.listBox(BoxNames::saveBoxName);
        contents.queue = texts(queue);
        for (int i = 0; i < queue.length(); ++i) {
            contents.sequences << queue.sequenceAt(i);
        }
        const auto cached = store.keyedBox(BoxNames::cacheBoxName).get("k");
        // A missing key is recorded as an empty string.
        contents.cached = cached ? *cached->as<QString>() : QString();
        return contents;
    }

    // What another connection reads from the file meanwhile.
    static Contents inFile(const QTemporaryDir& dir)
    {
        // An empty adapter registry is enough here because the queue and the cache hold plain
        // text, never records.
        const AdapterRegistry noRecords;
        const auto text = [&](const QByteArray& bytes) {
            return *StoreReader(noRecords, bytes).readEntire().as<QString>();
        };
        RawStoreFile file(dir.filePath(LocalStore::fileName));
        Contents contents;
        for (const auto& row : file.listRows(BoxNames::saveBoxName)) {
            contents.queue << text(row.value);
            contents.sequences << row.sequence;
        }
        const auto cached = file.keyedValue(BoxNames::cacheBoxName, "k");
        contents.cached = cached ? text(*cached) : QString();
        return contents;
    }
    // The defaulted comparison checks all three members, so a lost sequence number counts as a
    // difference even when the texts match.
    bool operator==(const Contents&) const = default;
};

// QCOMPARE finds this overload through argument-dependent lookup to print both Contents values
// when they differ; QTest frees the returned copy.
char* toString(const Contents& contents)
{
    QStringList sequences;
    for (qint64 sequence : contents.sequences) {
        sequences << QString::number(sequence);
    }
    return qstrdup(
        qPrintable(QString("queue [%1] sequences [%2] cached %3")
                       .arg(contents.queue.join(", "), sequences.join(", "), contents.cached)));
}

void change(LocalStore& store, const QString& operation)
{
    auto& queue = store.listBox(BoxNames::saveBoxName);
    if (operation == "add") {
        queue.add("D");
    } else if (operation == "putAt") {
        // putAt and deleteAt both target index 1, which is "B"; any other operation name falls
        // through to the keyed put.
        queue.putAt(1, "B2");
    } else if (operation == "deleteAt") {
        queue.deleteAt(1);
    } else {
        store.keyedBox(BoxNames::cacheBoxName).put("k", "v2");
    }
}

std::unique_ptr<LocalStore> filledStore(const QString& directory, const FaultyVfs& vfs)
{
    // Passing the VFS name sends all of this store's file I/O through FaultyVfs, so its counters
    // and armed faults apply.
    auto store = openStore(directory, QString::fromStdString(vfs.name()));
    auto& queue = store->listBox(BoxNames::saveBoxName);
    for (const char* text : {"A", "B", "C"}) {
        queue.add(text);
    }
    store->keyedBox(BoxNames::cacheBoxName).put("k", "v1");
    return store;
}
} // namespace

class StoreFailuresTest : public QObject
{
    Q_OBJECT
private slots:
    void changeOfAVanishedRowFails_data();
    void changeOfAVanishedRowFails();
    void failedChangeLeavesBoxAndFileAlike_data();
    void failedChangeLeavesBoxAndFileAlike();
    void lockedStoreIsWaitedForThenReported();
};

void StoreFailuresTest::changeOfAVanishedRowFails_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("putAt") << "putAt";
    QTest::newRow("deleteAt") << "deleteAt";
    QTest::newRow("deleteById") << "deleteById";
}

void StoreFailuresTest::changeOfAVanishedRowFails()
{
    QFETCH(QString, operation);
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    auto& queue = store->listBox(BoxNames::saveBoxName);
    queue.add("A");
    const qint64 id = queue.add("B");
    // B's sequence number is kept so the test can check that the failed change leaves it as it
    // was.
    const qint64 sequence = queue.sequenceAt(1);

    // Someone removed the row behind the box's back: the box must not pretend it changed it.
    RawStoreFile(store->filePath())
        .exec(QByteArray("DELETE FROM list_entries WHERE id = " + QByteArray::number(id)));
    // "deleteById" is handled by the last branch.
    if (operation == "putAt") {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.putAt(1, "B2"));
    } else if (operation == "deleteAt") {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.deleteAt(1));
    } else {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.deleteById(id));
    }
    // The box still shows B with its old id and sequence, because the failed change must not
    // update the in-memory state.
    QCOMPARE(texts(queue), (QStringList{"A", "B"}));
    QCOMPARE(queue.idAt(1), id);
    QCOMPARE(queue.sequenceAt(1), sequence);
    // The failed change left no transaction open: the next one goes through.
    queue.add("C");
    // The new row gets a sequence above B's, so numbering carries on after the failure.
    QVERIFY(queue.sequenceAt(2) > sequence);
}

void StoreFailuresTest::failedChangeLeavesBoxAndFileAlike_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("onSync");
    QTest::addColumn<int>("code");
    for (const char* operation : {"add", "putAt", "deleteAt", "keyed put"}) {
        // Four operations times three failures give twelve rows; disk-full and write errors are
        // injected on writes, fsync errors on syncs.
        QTest::addRow("%s, write fails", operation) << operation << false << SQLITE_IOERR_WRITE;
        QTest::addRow("%s, disk full", operation) << operation << false << SQLITE_FULL;
        QTest::addRow("%s, sync fails", operation) << operation << true << SQLITE_IOERR_FSYNC;
    }
}

void StoreFailuresTest::failedChangeLeavesBoxAndFileAlike()
{
    QFETCH(QString, operation);
    QFETCH(bool, onSync);
    QFETCH(int, code);
    FaultyVfs vfs;
    // arm(n) makes the n-th write or sync call fail with the row's error code.
    const auto arm = [&](int n) {
        onSync ? vfs.failSync(n, code) : vfs.failWrite(n, code);
    };
    const auto calls = [&] {
        return onSync ? vfs.syncCount() : vfs.writeCount();
    };
    int callsOfTheChange = 0;
    {
        QTemporaryDir dir;
        auto store = filledStore(dir.path(), vfs);
        // Arming at 1000, far beyond any count reached, lets the dry run complete. calls()
        // afterwards is then taken as the number of calls this change makes.
        arm(1000);
        change(*store, operation);
        callsOfTheChange = calls();
    }
    // A change making no calls would leave the loop empty and the test proving nothing.
    QVERIFY(callsOfTheChange > 0);

    // Each call of the change fails once, in a store of its own.
    for (int n = 1; n <= callsOfTheChange; ++n) {
        const QByteArray where =
            "failing call " + QByteArray::number(n) + " of " + QByteArray::number(callsOfTheChange);
        QTemporaryDir dir;
        auto store = filledStore(dir.path(), vfs);
        const Contents before = Contents::of(*store);

        arm(n);
        QVERIFY_THROWS_EXCEPTION(StoreError, change(*store, operation));
        // faultFired shows the n-th call really happened, so a change that makes fewer calls in
        // this run than in the dry run is caught.
        QVERIFY2(vfs.faultFired(), where);
        QCOMPARE(Contents::of(*store), before);
        // Nothing of the failed change reached the file, not even a part of it.
        QCOMPARE(Contents::inFile(dir), before);

        // The failure is over: the same change goes through now.
        change(*store, operation);
        const Contents after = Contents::of(*store);
        QCOMPARE(Contents::inFile(dir), after);
        store.reset();
        // Reopening without the faulty VFS shows that what the box reported is what was made
        // durable.
        store = openStore(dir.path());
        QCOMPARE(Contents::of(*store), after);
        store.reset();
        // The integrity check runs only after the store is closed.
        QCOMPARE(RawStoreFile(dir.filePath(LocalStore::fileName)).integrityCheck(), QString("ok"));
    }
}

void StoreFailuresTest::lockedStoreIsWaitedForThenReported()
{
    FaultyVfs vfs;
    QTemporaryDir dir;
    auto store = filledStore(dir.path(), vfs);

    // Another writer holds the lock for a moment: the change waits for it.
    vfs.setLocked(true);
    // The lock is released after 300 ms, so the change has to keep waiting at least that long
    // instead of failing on first contact.
    std::thread unlock([&vfs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vfs.setLocked(false);
    });
    change(*store, "add");
    unlock.join();
    QCOMPARE(Contents::of(*store).queue, (QStringList{"A", "B", "C", "D"}));

    // Held for good: the change gives up with an error and changes nothing.
    vfs.setLocked(true);
    // This time the lock is never released until the change has given up. After reopening, the
    // queue still holds "B" unchanged, so the failed putAt changed nothing.
    QVERIFY_THROWS_EXCEPTION(StoreError, change(*store, "putAt"));
    vfs.setLocked(false);
    store.reset();
    store = openStore(dir.path());
    QCOMPARE(Contents::of(*store).queue, (QStringList{"A", "B", "C", "D"}));
}

QTEST_GUILESS_MAIN(StoreFailuresTest)
#include "tst_store_failures.moc"
