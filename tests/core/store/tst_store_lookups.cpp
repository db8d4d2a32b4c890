// What the store keeps between lookups: keys found missing, entries loaded by prefix, prepared
// statements. The box must still answer exactly what the file holds.
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "fakes/FaultyVfs.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreDatabase.h"
#include "store/StoreError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Second box name that storeBeforeOpening fills with the same keys as the cache box but with
// "other " before each text, so a lookup that reads the wrong box answers a different text and the
// comparison fails.
const QString otherBox = QStringLiteral("otherBox");
// Marker that textOf and fileText return for an absent entry; the test data writes "-" for
// "missing", so expectations and answers compare as plain strings.
const QString missing = QStringLiteral("-");

// Encodes a plain string with StoreWriter and an empty adapter registry, giving the bytes a raw
// write puts in the file so that the entry reads back like one the box wrote.
QByteArray encodedText(const QString& text)
{
    const AdapterRegistry noRecords;
    StoreWriter writer(noRecords);
    writer.write(text);
    return writer.bytes();
}

// Turns a box answer into its text, or "-" when there is no value, in the same form fileText uses
// for the file's contents.
QString textOf(const std::optional<StoreValue>& value)
{
    return value ? *value->as<QString>() : missing;
}

// "key=value" pairs.
std::pair<QString, QString> split(const QString& pair)
{
    // Splits at the first '='. For example "f_1=a" gives at = 3, so {"f_1", "a"}, and "f=changed"
    // gives at = 1, so {"f", "changed"}.
    const auto at = pair.indexOf('=');
    return {pair.left(at), pair.mid(at + 1)};
}

// Copies the list into the vector that preload takes.
std::vector<QString> keysOf(const QStringList& list)
{
    return {list.begin(), list.end()};
}
} // namespace

// Each test gets a fresh temporary directory and a FaultyVfs from init, plus a store opened
// through that VFS, so a test can make single writes fail. Raw writes through RawStoreFile let a
// test change or read the file without the box knowing.
class StoreLookupsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxAnswersWhatTheFileHolds_data();
    void boxAnswersWhatTheFileHolds();
    void missIsNotAskedOfTheFileAgain();
    void preloadTakesTheWantedKeysOfThePrefix_data();
    void preloadTakesTheWantedKeysOfThePrefix();
    void preloadKeepsTheBoxInstance();
    void preloadLeavesADamagedEntryToGet();
    void closingFinalizesEveryStatement();
    void failedStepLeavesItsStatementUsable();
    void abandonedQueryStartsAfreshNextTime();
    void sameQueryNestedInItself();

private:
    // Looks the box up on the current m_store at every call, so it follows the store that
    // storeBeforeOpening reopens; a reference kept from an earlier store would point into a
    // destroyed object.
    KeyedBox& cache() { return m_store->keyedBox(BoxNames::cacheBoxName); }
    // Reads the cache entry straight from the file, bypassing everything the box remembers, and
    // decodes it; "-" when the file has no row.
    QString fileText(const QString& key) const;
    // Written with plain SQLite while the store is closed.
    void storeBeforeOpening(const QStringList& pairs);
    // Writes through a separate RawStoreFile while the store stays open, so the box's remembered
    // misses and preloaded entries are not told of the change.
    void changeBehindTheBox(const QStringList& keys, const QString& text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultyVfs> m_vfs;
    std::unique_ptr<LocalStore> m_store;
};

// The store is opened under the VFS's name, which is how failWrite reaches its writes.
void StoreLookupsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_vfs = std::make_unique<FaultyVfs>();
    m_store = openStore(m_dir->path(), QString::fromStdString(m_vfs->name()));
}

void StoreLookupsTest::cleanup()
{
    // The store goes first, because its connection was opened through the VFS and its file lives
    // in the directory; the directory goes last because destroying it removes the file.
    m_store.reset();
    m_vfs.reset();
    m_dir.reset();
}

QString StoreLookupsTest::fileText(const QString& key) const
{
    const AdapterRegistry noRecords;
    const auto bytes =
        RawStoreFile(m_dir->filePath(LocalStore::fileName)).keyedValue(BoxNames::cacheBoxName, key);
    // A row found is decoded whole as a string; no row gives the missing marker.
    return bytes ? *StoreReader(noRecords, *bytes).readEntire().as<QString>() : missing;
}

void StoreLookupsTest::storeBeforeOpening(const QStringList& pairs)
{
    m_store.reset();
    {
        // Scoped so that the RawStoreFile is destroyed before openStore runs.
        RawStoreFile file(m_dir->filePath(LocalStore::fileName));
        for (const QString& pair : pairs) {
            const auto [key, text] = split(pair);
            file.putKeyed(BoxNames::cacheBoxName, key, encodedText(text));
            // The same key in another box, with another value: a mix-up of boxes shows.
            file.putKeyed(otherBox, key, encodedText("other " + text));
        }
    }
    // The reopened store's box has not yet looked up any of the keys just written.
    m_store = openStore(m_dir->path(), QString::fromStdString(m_vfs->name()));
}

void StoreLookupsTest::changeBehindTheBox(const QStringList& keys, const QString& text)
{
    RawStoreFile file(m_dir->filePath(LocalStore::fileName));
    for (const QString& key : keys) {
        file.putKeyed(BoxNames::cacheBoxName, key, encodedText(text));
    }
}

// Each row is a list of steps run in order on one box. The keys touched so far are compared
// against the file after every step.
void StoreLookupsTest::boxAnswersWhatTheFileHolds_data()
{
    // Steps: "get k v" expects v ("-": missing), "has k 0|1", "put k v", "put! k v" is a put
    // whose write fails, "preload p k1,k2".
    QTest::addColumn<QStringList>("steps");
    // A put must drop the miss that the earlier get remembered.
    QTest::newRow("put after a miss") << QStringList{"get a -", "put a 1", "get a 1"};
    QTest::newRow("put after a miss seen twice")
        << QStringList{"get a -", "get a -", "has a 0", "put a 1", "has a 1", "get a 1"};
    QTest::newRow("put after a miss seen by containsKey")
        << QStringList{"has a 0", "put a 1", "get a 1"};
    // The failed put must leave the remembered miss as it was, and a later good put must still
    // take effect.
    QTest::newRow("failed put after a miss stays a miss")
        << QStringList{"get a -", "put! a 1", "get a -", "has a 0", "put a 2", "get a 2"};
    // After a failed put, the box must keep the value it had before the put rather than the value
    // it tried to write.
    QTest::newRow("failed put after a hit keeps the value")
        << QStringList{"put a 1", "get a 1", "put! a 2", "get a 1", "put a 3", "get a 3"};
    // The preload finds neither key and so notes both as missing; the put must override that for
    // k_a only.
    QTest::newRow("put after a preloaded miss")
        << QStringList{"preload k_ k_a,k_b", "get k_a -", "put k_a 1", "get k_a 1", "get k_b -"};
    // The preload must not replace the entry that the put already put in place.
    QTest::newRow("preload after a put keeps the value")
        << QStringList{"put k_a 1", "preload k_ k_a,k_b", "get k_a 1", "put k_b 2", "get k_b 2"};
    // The preload must not bring back the value of the failed put.
    QTest::newRow("preload after a miss and a failed put")
        << QStringList{"get k_a -", "put! k_a 1", "preload k_ k_a", "get k_a -"};
}

void StoreLookupsTest::boxAnswersWhatTheFileHolds()
{
    QFETCH(QStringList, steps);
    QStringList keysSeen;
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        // Every step has three words; for a preload, the second word is the prefix and the third
        // is the comma-separated key list.
        const QString& key = words[1];
        const QString& text = words[2];
        if (words[0] == "get") {
            QCOMPARE(textOf(cache().get(key)), text);
        } else if (words[0] == "has") {
            QCOMPARE(cache().containsKey(key), text == "1");
        } else if (words[0] == "put") {
            cache().put(key, text);
        } else if (words[0] == "put!") {
            // Makes the next write through the VFS fail. The put must then throw StoreError, and
            // faultFired shows that the failure came from the VFS rather than from somewhere else.
            m_vfs->failWrite(1);
            QVERIFY_THROWS_EXCEPTION(StoreError, cache().put(key, text));
            QVERIFY(m_vfs->faultFired());
        } else {
            cache().preload(key, keysOf(text.split(',')));
            keysSeen << text.split(',');
        }
        // A preload's second word is a prefix, not a key, so only its listed keys, added above,
        // are checked.
        if (words[0] != "preload") {
            keysSeen << key;
        }
        // After every step: what the box says is what the file holds.
        for (const QString& seen : std::as_const(keysSeen)) {
            // Every key seen so far is rechecked, so a step that spoils an earlier key's answer is
            // caught; the message names the step and the key.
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
    // The file now holds "behind" for both keys, yet both still answer missing. The miss that get
    // noted for a also answers containsKey, and the miss that containsKey noted for b also answers
    // get.
    QCOMPARE(textOf(cache().get("a")), missing);
    QVERIFY(!cache().get("b"));
    QVERIFY(!cache().containsKey("a"));
    // The box's own write replaces the remembered miss.
    cache().put("a", "1");
    QCOMPARE(textOf(cache().get("a")), QString("1"));
    QVERIFY(cache().containsKey("a"));
}

// Columns: the rows stored before opening, the prefix and wanted keys passed to preload, and the
// answer expected for each key once the file has changed.
void StoreLookupsTest::preloadTakesTheWantedKeysOfThePrefix_data()
{
    // After the preload every wanted key is changed in the file behind the box's back: a key
    // the preload took answers its old value or "-", one it left alone answers "changed".
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("answers");
    // f_4 is not stored, so the preload records it as missing; it keeps answering "-" even though
    // the file now holds "changed" for it.
    QTest::newRow("found and missing")
        << QStringList{"f_1=a", "f_2=b", "f_3=c"} << "f_" << QStringList{"f_1", "f_4", "f_3"}
        << QStringList{"f_1=a", "f_4=-", "f_3=c"};
    // "f" is shorter than the prefix, "f`1" has the character that follows '_' in ASCII in place
    // of '_', and "g_1" starts beyond 'f'. None of them has the prefix, so all three answer what
    // the file now holds.
    QTest::newRow("neighbours of the prefix are left to get")
        << QStringList{"f=x", "f_1=a", "f`1=y", "g_1=z"} << "f_"
        << QStringList{"f", "f_1", "f`1", "g_1"}
        << QStringList{"f=changed", "f_1=a", "f`1=changed", "g_1=changed"};
    // Keys after the prefix include a letter outside ASCII, an emoji that takes two UTF-16 units,
    // and U+10FFFF, the highest code point. "f_é" is wanted but not stored, so it answers "-".
    QTest::newRow("letters beyond ASCII after the prefix")
        << QStringList{"f_Ü=a", "f_😀=b", "f_\U0010FFFF=c"} << "f_"
        << QStringList{"f_Ü", "f_😀", "f_\U0010FFFF", "f_é"}
        << QStringList{"f_Ü=a", "f_😀=b", "f_\U0010FFFF=c", "f_é=-"};
    // In "zå1", å is the code point right after ä, so the key sits just past the prefix "zä"; the
    // preload leaves it alone and get sees the change.
    QTest::newRow("prefix ending beyond ASCII")
        << QStringList{"zä1=a", "zä😀=b", "zå1=c"} << "zä" << QStringList{"zä1", "zä😀", "zå1"}
        << QStringList{"zä1=a", "zä😀=b", "zå1=changed"};
    // With an empty prefix every stored key qualifies; "b" is absent, so it is recorded as
    // missing.
    QTest::newRow("empty prefix") << QStringList{"a=1"} << "" << QStringList{"a", "b"}
                                  << QStringList{"a=1", "b=-"};
}

void StoreLookupsTest::preloadTakesTheWantedKeysOfThePrefix()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, prefix);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, answers);
    // Stores the rows and reopens the store, so the box starts with nothing remembered.
    storeBeforeOpening(stored);

    cache().preload(prefix, keysOf(wanted));
    // Changes every wanted key in the file; from here on, only keys the preload left alone answer
    // "changed".
    changeBehindTheBox(wanted, "changed");

    for (const QString& answer : answers) {
        const auto [key, text] = split(answer);
        QCOMPARE(textOf(cache().get(key)), text);
    }
}

void StoreLookupsTest::preloadKeepsTheBoxInstance()
{
    auto readings = std::make_shared<ZaehlerWertResponse>();
    readings->zwList.push_back({"01.12.2026", 10.0});
    // The box keeps the shared pointer that it is given.
    cache().putRecord("zaehlerWert_Z1", readings);
    // Changed in place, as a caller may: the box hands out its own instance.
    cache().getRecord<ZaehlerWertResponse>("zaehlerWert_Z1")->zwList.clear();

    cache().preload("zaehlerWert_", {"zaehlerWert_Z1", "zaehlerWert_Z2"});

    const auto kept = cache().getRecord<ZaehlerWertResponse>("zaehlerWert_Z1");
    // Compares pointers: the preload must leave the very object in place, not one decoded again
    // from the file.
    QCOMPARE(kept, readings);
    // A copy decoded from the file would still hold the one reading; the in-place clear shows the
    // kept instance is the box's own.
    QVERIFY(kept->zwList.empty());
}

void StoreLookupsTest::preloadLeavesADamagedEntryToGet()
{
    storeBeforeOpening({"f_1=a"});
    RawStoreFile(m_dir->filePath(LocalStore::fileName))
        .putKeyed(BoxNames::cacheBoxName, "f_2", QByteArray("\x63\x00", 2));

    // Reported at each read of it, never by the preload.
    QTest::failOnWarning(QRegularExpression("cannot be read"));
    cache().preload("f_", {"f_1", "f_2"});
    QCOMPARE(textOf(cache().get("f_1")), QString("a"));
    const QRegularExpression damaged("entry f_2 of box .* cannot be read");
    // Reading twice, each time expecting the warning, shows that the damaged entry was not turned
    // into a silent remembered miss after the first read.
    for (int read = 0; read < 2; ++read) {
        QTest::ignoreMessage(QtWarningMsg, damaged);
        QCOMPARE(textOf(cache().get("f_2")), missing);
    }
    // A put over the damaged entry replaces it.
    cache().put("f_2", "b");
    QCOMPARE(textOf(cache().get("f_2")), QString("b"));
}

void StoreLookupsTest::closingFinalizesEveryStatement()
{
    // The store is reopened without a VFS name, so it uses the default VFS.
    QTest::failOnWarning(QRegularExpression("not closed cleanly"));
    const QString log = m_dir->filePath(LocalStore::fileName) + "-wal";
    m_store.reset();
    for (int session = 0; session < 3; ++session) {
        // Three sessions in a row on the same file; each session uses every kind of lookup and
        // list change, so each kind of statement exists when the store closes.
        m_store = openStore(m_dir->path());
        auto& queue = m_store->listBox(BoxNames::saveBoxName);
        // Each session leaves one more queue entry. Session 0 goes [] to [A], then [B], then
        // [B,C], and deleteAt(1) leaves [B]. Session 1 goes [B] to [B,A,C], and deleteAt(2) leaves
        // [B,A].
        QCOMPARE(queue.length(), session);
        // "k" holds the number of the session before, written by the put below.
        QCOMPARE(textOf(cache().get("k")), session == 0 ? missing : QString::number(session - 1));
        cache().preload("k", {"k", "k2"});
        // Only "k" is ever stored, so after the first session the box holds exactly one key; "k2"
        // stays missing.
        QCOMPARE(cache().keys().size(), std::size_t(session == 0 ? 0 : 1));
        cache().put("k", QString::number(session));
        queue.add("A");
        queue.putAt(0, "B");
        queue.add("C");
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
    // Fills the file first, so the check below has an old value to find.
    cache().put("k", "small");
    m_vfs->failWrite(1);
    QVERIFY_THROWS_EXCEPTION(StoreError, cache().put("k", large));
    QVERIFY(m_vfs->faultFired());
    // Read straight from the file: the failed write left the old value in place.
    QCOMPARE(fileText("k"), QString("small"));

    // The same put is repeated and must now succeed, and a put of another key must also work.
    cache().put("k", large);
    cache().put("k2", "next");
    QCOMPARE(fileText("k"), large);
    QCOMPARE(fileText("k2"), QString("next"));
}

void StoreLookupsTest::abandonedQueryStartsAfreshNextTime()
{
    // Closed first, so that StoreDatabase has the file to itself.
    m_store.reset();
    StoreDatabase database(m_dir->filePath(LocalStore::fileName));
    for (const char* key : {"f_1", "f_2", "f_3"}) {
        database.putKeyed(BoxNames::cacheBoxName, key, encodedText(key));
    }
    // Passes every key of the prefix to the callback.
    const auto all = [](const QString&) {
        return true;
    };
    // A type of its own, so that nothing else thrown can satisfy the check below.
    struct Abandoned
    {};
    // The callback throws at the first row and leaves the query part way through.
    QVERIFY_THROWS_EXCEPTION(
        Abandoned, database.keyedValuesWithPrefix(BoxNames::cacheBoxName, "f_", all,
                                                  [](QString, QByteArray) { throw Abandoned(); }));
    QStringList keys;
    database.keyedValuesWithPrefix(BoxNames::cacheBoxName, "f_", all,
                                   [&](QString key, QByteArray) { keys << key; });
    // The next call must begin again at the first row and deliver all three keys in order.
    QCOMPARE(keys, (QStringList{"f_1", "f_2", "f_3"}));
}

void StoreLookupsTest::sameQueryNestedInItself()
{
    m_store.reset();
    StoreDatabase database(m_dir->filePath(LocalStore::fileName));
    for (const char* key : {"f_1", "f_2"}) {
        database.putKeyed(BoxNames::cacheBoxName, key, encodedText(key));
    }
    const auto all = [](const QString&) {
        return true;
    };
    QStringList pairs;
    // The callback runs the same query while the outer one is still stepping, so the inner query
    // cannot share the outer query's statement.
    database.keyedValuesWithPrefix(
        BoxNames::cacheBoxName, "f_", all, [&](QString outer, QByteArray) {
            database.keyedValuesWithPrefix(
                BoxNames::cacheBoxName, "f_", all,
                [&](QString inner, QByteArray) { pairs << outer + inner; });
        });
    // Each outer key is paired with both inner keys, in key order.
    QCOMPARE(pairs, (QStringList{"f_1f_1", "f_1f_2", "f_2f_1", "f_2f_2"}));
    // Both statements went back; the next use finds one and works.
    QCOMPARE(database.keys(BoxNames::cacheBoxName), (std::vector<QString>{"f_1", "f_2"}));
    QStringList again;
    database.keyedValuesWithPrefix(BoxNames::cacheBoxName, "f_", all,
                                   [&](QString key, QByteArray) { again << key; });
    QCOMPARE(again, (QStringList{"f_1", "f_2"}));
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(StoreLookupsTest)
#include "tst_store_lookups.moc"
