/*
 * Tests LocalStore through its keyed and list boxes, mostly by writing in one store object and
 * reopening the directory in another to see what reached the file. It covers record instances held
 * in memory, replacement under one key, positional edits, JSON bodies that must keep key order,
 * number kinds and a nesting bound, a save order of sequences shared by all boxes that holds
 * across restarts and deletions, conversion of two older table layouts, and errors for a damaged
 * file or a directory that cannot be used.
 */
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"
#include "store/StoreJson.h"
#include "store/StoreReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class LocalStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void cachedRecordIsTheBoxInstance();
    void laterPutOfTheSameKeyWins();
    void positionalBoxAppendsReplacesAndDeletes();
    void queuedPostKeepsKeyOrderAndNumberTypes();
    void queuedNumberKeepsItsValueAndKind_data();
    void queuedNumberKeepsItsValueAndKind();
    void jsonNestingIsBounded_data();
    void jsonNestingIsBounded();
    void sequencesFollowTheSaveOrderAcrossRestarts();
    void fileWithoutSequencesIsMigrated();
    void keyedEntriesOfTheEarlierLayoutAreKept();
    void damagedFileIsReportedAndLeftAlone_data();
    void damagedFileIsReportedAndLeftAlone();
    void unwritableDirectoryIsReported();
};

void LocalStoreTest::cachedRecordIsTheBoxInstance()
{
    QTemporaryDir dir;
    {
        auto store = openStore(dir.path());
        auto& cache = store->keyedBox(BoxNames::cacheBoxName);
        auto readings = std::make_shared<ZaehlerWertResponse>();
        readings->zwList.push_back({"01.12.2026", 10.0});
        cache.putRecord("zaehlerWert_Z1", readings);

        // Changed in place: later reads in this run see it, the file does not.
        auto read = cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z1");
        read->zwList.insert(read->zwList.begin(), {"02.12.2026", 11.0});
        // The insert made through the returned pointer shows here, so getRecord hands out the same
        // shared instance each time.
        QCOMPARE(cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z1")->zwList.size(),
                 std::size_t(2));
        // A key that was never put reads as an empty pointer.
        QVERIFY(!cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z2"));
        // Another kind of record under that key reads as a miss, as if nothing was cached.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("entry zaehlerWert_Z1 of box .* another kind"));
        QVERIFY(!cache.getRecord<LSResponse>("zaehlerWert_Z1"));
    }
    auto reopened = openStore(dir.path());
    const auto stored =
        reopened->keyedBox(BoxNames::cacheBoxName).getRecord<ZaehlerWertResponse>("zaehlerWert_Z1");
    // Only the entry as it was put reached the file; the later in-place insert is gone after
    // reopening.
    QCOMPARE(stored->zwList.size(), std::size_t(1));
    QCOMPARE(stored->zwList[0].zWert, 10.0);
}

void LocalStoreTest::laterPutOfTheSameKeyWins()
{
    // A property number may equal a flat ident: both lists then share "zaehler_" + that text.
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    auto& cache = store->keyedBox(BoxNames::cacheBoxName);
    cache.putRecord("zaehler_42", std::make_shared<ZaehlerResponse>());
    cache.putRecord("zaehler_42", std::make_shared<LSZaehlerResponse>());
    // The second put replaces the first although its record type differs, in memory and, below, in
    // the file.
    QVERIFY(cache.getRecord<LSZaehlerResponse>("zaehler_42"));
    store.reset();
    auto reopened = openStore(dir.path());
    QVERIFY(reopened->keyedBox(BoxNames::cacheBoxName).getRecord<LSZaehlerResponse>("zaehler_42"));
}

void LocalStoreTest::positionalBoxAppendsReplacesAndDeletes()
{
    QTemporaryDir dir;
    qint64 idOfC = 0;
    {
        auto store = openStore(dir.path());
        auto& box = store->listBox(BoxNames::zwUebernahmeBoxName);
        // listBox hands out one box object per name, so both references are the same.
        QCOMPARE(&box, &store->listBox(BoxNames::zwUebernahmeBoxName));
        box.add("A");
        box.add("B");
        idOfC = box.add("C");
        box.add("D");
        box.putAt(0, "A2");
        // Trace: A B C D, then A2 B C D, then A2 C D, which puts C at position 1.
        box.deleteAt(1);
        QCOMPARE(box.length(), 3);
        QCOMPARE(box.indexOfId(idOfC), 1);
        // Positions run from 0 to length minus one; 3 is past the end of three entries.
        QVERIFY_THROWS_EXCEPTION(StoreError, box.deleteAt(3));
    }
    auto store = openStore(dir.path());
    auto& box = store->listBox(BoxNames::zwUebernahmeBoxName);
    QStringList values;
    for (const auto& value : box.values()) {
        values << *value.as<QString>();
    }
    QCOMPARE(values, (QStringList{"A2", "C", "D"}));
    // Deleting by id works once; the second call finds no row and returns false instead of
    // throwing.
    QVERIFY(box.deleteById(idOfC));
    QVERIFY(!box.deleteById(idOfC));
    // With C gone the box holds A2 D.
    QCOMPARE(*box.getAt(1).as<QString>(), QString("D"));
}

void LocalStoreTest::queuedPostKeepsKeyOrderAndNumberTypes()
{
    // ordered_json keeps keys in the order written, so comparing dumps checks key order as well as
    // values.
    const auto body = nlohmann::ordered_json::parse(
        R"({"Loginname":"ableser","SessionId":"s","LSNr":"1001","IdentZaehler":"Z1",)"
        R"("Zaehlerwert":{"Datum":"01.12.2026","Wert":12.0},"IsZaehler":true,"Count":3})");
    QTemporaryDir dir;
    {
        auto store = openStore(dir.path());
        store->listBox(BoxNames::saveBoxName).add(storeValueFromJson(body));
    }
    auto store = openStore(dir.path());
    const auto back = storeValueToJson(store->listBox(BoxNames::saveBoxName).getAt(0));
    QCOMPARE(back.dump(), body.dump());
    // 12.0 must come back as a float: as an integer it would dump as 12 and change the body.
    QVERIFY(back["Zaehlerwert"]["Wert"].is_number_float());
    QVERIFY(back["Count"].is_number_integer());
}

void LocalStoreTest::queuedNumberKeepsItsValueAndKind_data()
{
    QTest::addColumn<QByteArray>("number");
    // A row marked not storable expects StoreError on add and an empty box; a storable one expects
    // the same text and float kind after a restart.
    QTest::addColumn<bool>("storable");

    QTest::newRow("integer") << QByteArray("12") << true;
    QTest::newRow("smallest 64 bits") << QByteArray("-9223372036854775808") << true;
    QTest::newRow("largest 64 bits") << QByteArray("9223372036854775807") << true;
    // One past the largest signed 64-bit value; the rows from here up expect refusal.
    QTest::newRow("beyond 63 bits") << QByteArray("9223372036854775808") << false;
    QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << false;
    QTest::newRow("whole real") << QByteArray("12.0") << true;
    QTest::newRow("1e300") << QByteArray("1e300") << true;
}

void LocalStoreTest::queuedNumberKeepsItsValueAndKind()
{
    QFETCH(QByteArray, number);
    QFETCH(bool, storable);
    const auto body = nlohmann::ordered_json::parse(R"({"Wert":)" + number.toStdString() + "}");
    QTemporaryDir dir;
    {
        auto store = openStore(dir.path());
        try {
            store->listBox(BoxNames::saveBoxName).add(storeValueFromJson(body));
        } catch (const StoreError& error) {
            QVERIFY2(!storable, error.what());
            // The failed add must have left nothing in the box.
            QCOMPARE(store->listBox(BoxNames::saveBoxName).length(), 0);
            return;
        }
        // Reached only when add succeeded, which a row marked not storable must not do.
        QVERIFY2(storable, "stored as another number");
    }
    auto store = openStore(dir.path());
    const auto back = storeValueToJson(store->listBox(BoxNames::saveBoxName).getAt(0));
    QCOMPARE(back.dump(), body.dump());
    // Equal text is not enough on its own: a whole real and an integer must stay apart.
    QCOMPARE(back["Wert"].is_number_float(), body["Wert"].is_number_float());
}

void LocalStoreTest::jsonNestingIsBounded_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the bound") << StoreReader::maxDepth << true;
    QTest::newRow("one beyond") << StoreReader::maxDepth + 1 << false;
}

void LocalStoreTest::jsonNestingIsBounded()
{
    QFETCH(int, levels);
    QFETCH(bool, accepted);
    // Lists and maps in turn: both kinds count as a level.
    auto json = nlohmann::ordered_json(1);
    StoreValue value(1);
    for (int level = 0; level < levels; ++level) {
        if (level % 2 == 0) {
            json = nlohmann::ordered_json::array({json});
            value = StoreList{value};
        } else {
            json = nlohmann::ordered_json::object({{"a", json}});
            value = StoreMap{{"a", value}};
        }
    }
    // Each direction is checked on its own: reading JSON and writing JSON must both accept
    // maxDepth levels and both throw StoreError one beyond.
    try {
        const StoreValue read = storeValueFromJson(json);
        QVERIFY2(accepted, "read from JSON beyond the bound");
        QCOMPARE(storeValueToJson(read).dump(), json.dump());
    } catch (const StoreError& error) {
        QVERIFY2(!accepted, error.what());
    }
    try {
        QCOMPARE(storeValueToJson(value).dump(), json.dump());
        QVERIFY2(accepted, "turned into JSON beyond the bound");
    } catch (const StoreError& error) {
        QVERIFY2(!accepted, error.what());
    }
}

void LocalStoreTest::sequencesFollowTheSaveOrderAcrossRestarts()
{
    QTemporaryDir dir;
    qint64 latest = 0;
    qint64 givenBack = 0;
    {
        auto store = openStore(dir.path());
        auto& queue = store->listBox(BoxNames::saveBoxName);
        auto& journal = store->listBox(BoxNames::zwUebernahmeBoxName);
        queue.add("A");
        journal.add("J");
        queue.add("B");
        // Sequences are shared by all boxes and grow with each save: A, then J, then B.
        QVERIFY(queue.sequenceAt(0) < journal.sequenceAt(0));
        QVERIFY(journal.sequenceAt(0) < queue.sequenceAt(1));

        // A replacement is a newer save than everything before it, position unchanged.
        queue.putAt(0, "A2");
        QCOMPARE(*queue.getAt(0).as<QString>(), QString("A2"));
        // A2 now outranks B although it stays at position 0.
        QVERIFY(queue.sequenceAt(0) > queue.sequenceAt(1));

        // Moved between boxes, an entry keeps its place in the save order.
        givenBack = journal.sequenceAt(0);
        // The explicit sequence carries J's place in the save order over to the queue, which now
        // holds A2 B J.
        queue.add("J", givenBack);
        journal.deleteAt(0);
        QCOMPARE(queue.sequenceAt(2), givenBack);

        // The newest entry is deleted: its sequence must still never come back.
        queue.add("C");
        latest = queue.sequenceAt(3);
        // Deleting the newest entry leaves its sequence in no row; after the restart D must still
        // go above it.
        queue.deleteAt(3);
    }
    auto store = openStore(dir.path());
    auto& queue = store->listBox(BoxNames::saveBoxName);
    QCOMPARE(queue.length(), 3);
    QCOMPARE(queue.sequenceAt(2), givenBack);
    queue.add("D");
    QVERIFY(queue.sequenceAt(3) > latest);
    // An explicit sequence is stored as given, even one below the others.
    queue.putAt(1, "B2", 7);
    QCOMPARE(queue.sequenceAt(1), qint64(7));
    queue.add("E");
    // E goes above D, unaffected by the lower 7 just set.
    QVERIFY(queue.sequenceAt(4) > queue.sequenceAt(3));
    // Five entries, so positions run from 0 to 4.
    QVERIFY_THROWS_EXCEPTION(StoreError, queue.sequenceAt(5));
}

void LocalStoreTest::fileWithoutSequencesIsMigrated()
{
    // The layout of files written before entries had a sequence.
    QTemporaryDir dir;
    // Used only for its adapter registry, to encode the texts as the store would.
    LocalStore adapters;
    registerRecordAdapters(adapters);
    {
        RawStoreFile file(dir.filePath(LocalStore::fileName));
        // The old layout: list rows have no sequence column, and AUTOINCREMENT records the highest
        // id handed out in sqlite_sequence.
        file.exec("CREATE TABLE keyed_entries (box TEXT NOT NULL, key TEXT NOT NULL,"
                  " value BLOB NOT NULL, PRIMARY KEY (box, key)) WITHOUT ROWID;"
                  "CREATE TABLE list_entries (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " box TEXT NOT NULL, value BLOB NOT NULL);"
                  "CREATE INDEX list_entries_by_box ON list_entries (box, id);");
        for (const char* text : {"A", "B", "C"}) {
            StoreWriter writer(adapters.adapters());
            writer.write(text);
            // The literal box name must match BoxNames::saveBoxName for the queue below to see
            // these rows; the value goes in as a hex blob literal.
            file.exec("INSERT INTO list_entries (box, value) VALUES ('savePosts', X'" +
                      writer.bytes().toHex() + "')");
        }
        // The highest id was handed out once, so its number is taken.
        file.exec("DELETE FROM list_entries WHERE id = 3");
    }

    {
        auto store = openStore(dir.path());
        auto& queue = store->listBox(BoxNames::saveBoxName);
        QCOMPARE(queue.length(), 2);
        for (int i = 0; i < queue.length(); ++i) {
            // Conversion gives each surviving row its id as sequence, here 1 and 2.
            QCOMPARE(queue.sequenceAt(i), queue.idAt(i));
        }
        queue.add("D");
        QCOMPARE(*queue.getAt(2).as<QString>(), QString("D"));
        // D's sequence must clear the deleted id 3 as well, not only the surviving 2.
        QVERIFY(queue.sequenceAt(2) > 3);
    }
    auto store = openStore(dir.path());
    QCOMPARE(store->listBox(BoxNames::saveBoxName).length(), 3);
}

void LocalStoreTest::keyedEntriesOfTheEarlierLayoutAreKept()
{
    // Keyed entries were once kept in a WITHOUT ROWID table.
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalStore::fileName);
    LocalStore adapters;
    registerRecordAdapters(adapters);
    StoreWriter writer(adapters.adapters());
    writer.write("cached");
    {
        RawStoreFile file(path);
        // Keyed entries in the old WITHOUT ROWID table, holding the same encoding the store
        // writes.
        file.exec("CREATE TABLE keyed_entries (box TEXT NOT NULL, key TEXT NOT NULL,"
                  " value BLOB NOT NULL, PRIMARY KEY (box, key)) WITHOUT ROWID");
        file.putKeyed(BoxNames::cacheBoxName, "a", writer.bytes());
        file.putKeyed(BoxNames::cacheBoxName, "b", writer.bytes());
    }
    {
        auto store = openStore(dir.path());
        auto& cache = store->keyedBox(BoxNames::cacheBoxName);
        QCOMPARE(cache.keys(), (std::vector<QString>{"a", "b"}));
        QCOMPARE(*cache.get("a")->as<QString>(), QString("cached"));
        // A changed and a new key, written through the store after it opened the old layout.
        cache.put("b", "changed");
        cache.put("c", "new");
    }
    {
        auto store = openStore(dir.path());
        auto& cache = store->keyedBox(BoxNames::cacheBoxName);
        QCOMPARE(cache.keys(), (std::vector<QString>{"a", "b", "c"}));
        QCOMPARE(*cache.get("b")->as<QString>(), QString("changed"));
    }
    RawStoreFile file(path);
    // After the store has opened the old layout twice, the file must still pass SQLite's own
    // check.
    QCOMPARE(file.integrityCheck(), QString("ok"));
    // The values left the key's b-tree: a WITHOUT ROWID table has no rowid to select.
    file.exec("SELECT rowid FROM keyed_entries");
}

void LocalStoreTest::damagedFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    // About 5 KB of text, 300 copies of a 17-byte line, with no SQLite header.
    QTest::newRow("not a database") << QByteArray("this is no store\n").repeated(300);
    QByteArray header("SQLite format 3\0", 16);
    // The 16-byte SQLite header followed by 4080 bytes of 0xff, 4096 bytes in all, so the file
    // looks like a database at first.
    QTest::newRow("damaged database") << header + QByteArray(4080, '\xff');
}

void LocalStoreTest::damagedFileIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalStore::fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    LocalStore store;
    try {
        store.init(dir.path());
        QFAIL("a damaged store was opened");
    } catch (const StoreError& error) {
        // The message must contain the file's path.
        QVERIFY2(QString(error.what()).contains(path), error.what());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must be untouched: not deleted, replaced or repaired.
    QCOMPARE(file.readAll(), content);
}

void LocalStoreTest::unwritableDirectoryIsReported()
{
    LocalStore store;
    // No directory can be created under /proc, so init fails.
    QVERIFY_THROWS_EXCEPTION(StoreError, store.init("/proc/zelvora-does-not-exist"));
    // After a failed init the store hands out no box either; asking for one throws StoreError too.
    QVERIFY_THROWS_EXCEPTION(StoreError, store.keyedBox(BoxNames::cacheBoxName));
}

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "tst_local_store.moc"
