/*
 * Checks LocalStore on temporary directories: keyed records that are shared in memory but
 * persisted only when put, overwriting one key with another type, positional list boxes with
 * stable ids, a JSON round trip of a queued post, and the reporting of a damaged file or an
 * unusable directory. Persistence is checked by opening a second store on the same directory.
 * Where the first store must be closed before the reopen, it lives in an inner block.
 */
#include "StoreTestSupport.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"
#include "store/StoreJson.h"
#include "utilities/BoxNames.h"
#include "views/liegenschaften/model/LSResponse.h"
#include "views/zaehler/model/LSZaehlerResponse.h"
#include "views/zaehler/model/ZaehlerResponse.h"
#include "views/zaehler/model/ZaehlerWertResponse.h"

#include <QFile>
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
    void damagedFileIsReportedAndLeftAlone_data();
    void damagedFileIsReportedAndLeftAlone();
    void unwritableDirectoryIsReported();
};

// getRecord hands back the instance that was put, so a change made through it shows in later reads
// in the same run. Only the value present at putRecord reaches the file. A missing key yields an
// empty pointer, and reading a record as another type throws StoreError.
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
        // Changes only the shared object; nothing is put again, so the reopened store still has
        // the single entry with value 10.0.
        read->zwList.insert(read->zwList.begin(), {"02.12.2026", 11.0});
        QCOMPARE(cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z1")->zwList.size(),
                 std::size_t(2));
        QVERIFY(!cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z2"));
        QVERIFY_THROWS_EXCEPTION(StoreError, cache.getRecord<LSResponse>("zaehlerWert_Z1"));
    }
    auto reopened = openStore(dir.path());
    const auto stored =
        reopened->keyedBox(BoxNames::cacheBoxName).getRecord<ZaehlerWertResponse>("zaehlerWert_Z1");
    QCOMPARE(stored->zwList.size(), std::size_t(1));
    QCOMPARE(stored->zwList[0].zWert, 10.0);
}

// The second put replaces the first even though its type differs. The later type is read back both
// in memory and from a second store opened on the same directory.
void LocalStoreTest::laterPutOfTheSameKeyWins()
{
    // A property number may equal a flat ident: both lists then share "zaehler_" + that text.
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    auto& cache = store->keyedBox(BoxNames::cacheBoxName);
    cache.putRecord("zaehler_42", std::make_shared<ZaehlerResponse>());
    cache.putRecord("zaehler_42", std::make_shared<LSZaehlerResponse>());
    QVERIFY(cache.getRecord<LSZaehlerResponse>("zaehler_42"));
    auto reopened = openStore(dir.path());
    QVERIFY(reopened->keyedBox(BoxNames::cacheBoxName).getRecord<LSZaehlerResponse>("zaehler_42"));
}

// add returns an id. After A, B, C and D, putAt(0) replaces A and deleteAt(1) removes B, leaving
// A2, C, D with C now at index 1. Index 3 is then past the end and throws. listBox returns the
// same box for the same name. After the reopen, the order survives; deleteById succeeds once and
// then reports false, leaving D at index 1.
void LocalStoreTest::positionalBoxAppendsReplacesAndDeletes()
{
    QTemporaryDir dir;
    qint64 idOfC = 0;
    {
        auto store = openStore(dir.path());
        auto& box = store->listBox(BoxNames::zwUebernahmeBoxName);
        QCOMPARE(&box, &store->listBox(BoxNames::zwUebernahmeBoxName));
        box.add("A");
        box.add("B");
        idOfC = box.add("C");
        box.add("D");
        box.putAt(0, "A2");
        box.deleteAt(1);
        QCOMPARE(box.length(), 3);
        QCOMPARE(box.indexOfId(idOfC), 1);
        QVERIFY_THROWS_EXCEPTION(StoreError, box.deleteAt(3));
    }
    auto store = openStore(dir.path());
    auto& box = store->listBox(BoxNames::zwUebernahmeBoxName);
    QStringList values;
    for (const auto& value : box.values()) {
        values << *value.as<QString>();
    }
    QCOMPARE(values, (QStringList{"A2", "C", "D"}));
    QVERIFY(box.deleteById(idOfC));
    QVERIFY(!box.deleteById(idOfC));
    QCOMPARE(*box.getAt(1).as<QString>(), QString("D"));
}

// Equal dumps show that key order and values survive storage unchanged. 12.0 must stay a float and
// 3 an integer.
void LocalStoreTest::queuedPostKeepsKeyOrderAndNumberTypes()
{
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
    QVERIFY(back["Zaehlerwert"]["Wert"].is_number_float());
    QVERIFY(back["Count"].is_number_integer());
}

// Two damaged files: plain text of about 5 KB, and a 16-byte SQLite header followed by 0xff bytes
// up to 4096 bytes in total.
void LocalStoreTest::damagedFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray("this is no store\n").repeated(300);
    QByteArray header("SQLite format 3\0", 16);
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

    // init must throw StoreError whose text names the file, and it must leave the file byte for
    // byte as written.
    LocalStore store;
    try {
        store.init(dir.path());
        QFAIL("a damaged store was opened");
    } catch (const StoreError& error) {
        QVERIFY2(QString(error.what()).contains(path), error.what());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

// A directory under /proc cannot be created, so init throws. Asking the store that failed to open
// for a box throws as well.
void LocalStoreTest::unwritableDirectoryIsReported()
{
    LocalStore store;
    QVERIFY_THROWS_EXCEPTION(StoreError, store.init("/proc/zelvora-does-not-exist"));
    QVERIFY_THROWS_EXCEPTION(StoreError, store.keyedBox(BoxNames::cacheBoxName));
}

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "tst_local_store.moc"
