/*
 * Plants malformed encodings in a real store file, once as a list row between two good rows and
 * once as a cached keyed value, and checks that the store skips them with a warning each time,
 * counts positions over the readable rows only, and leaves the damaged bytes in the file. A second
 * test changes valid encodings at random and requires that reading them fails only with
 * StoreError. m_adapters is a LocalStore used just for its adapter registry, to encode values.
 */
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "records/ZaehlerWertResponse.h"
#include "records/ZaehlerWertResponseAdapter.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
// Four bytes, least significant first: a count of 1 gives 01 00 00 00.
QByteArray littleEndian(quint32 count)
{
    QByteArray raw(4, '\0');
    qToLittleEndian(count, raw.data());
    return raw;
}

QByteArray tagged(StoreWriter::Tag tag, const QByteArray& rest = {})
{
    return char(tag) + rest;
}

QByteArray encoded(const AdapterRegistry& adapters, const StoreValue& value)
{
    StoreWriter writer(adapters);
    writer.write(value);
    return writer.bytes();
}

QStringList texts(const ListBox& box)
{
    QStringList result;
    for (const auto& value : box.values()) {
        result << *value.as<QString>();
    }
    return result;
}
} // namespace

class DamagedEntriesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void damagedValueIsSetAside_data();
    void damagedValueIsSetAside();
    void mutatedBytesNeverEscapeAsOtherErrors();

private:
    LocalStore m_adapters;
};

void DamagedEntriesTest::init()
{
    // Any warning but the expected one is a fault.
    QTest::failOnWarning(QRegularExpression(".*"));
    // init runs before each test function and each data row while m_adapters lives as long as the
    // test object, so the adapters are registered only the first time.
    if (m_adapters.adapters().typeIds().empty()) {
        registerRecordAdapters(m_adapters);
    }
}

void DamagedEntriesTest::damagedValueIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto& adapters = m_adapters.adapters();
    QByteArray deep;
    // Runs maxDepth + 1 times, so the Null sits one level past the reader's bound.
    for (int level = 0; level <= StoreReader::maxDepth; ++level) {
        deep += tagged(StoreWriter::List, littleEndian(1));
    }
    deep += tagged(StoreWriter::Null);
    // About 1.5 MB each: read without the bound, they would overflow the stack.
    const QByteArray deepLists =
        tagged(StoreWriter::List, littleEndian(1)).repeated(300'000) + tagged(StoreWriter::Null);
    // Nine bytes per map level against five per list level, hence fewer levels for a similar size.
    const QByteArray deepMaps =
        tagged(StoreWriter::Map, littleEndian(1) + littleEndian(0)).repeated(170'000) +
        tagged(StoreWriter::Null);
    // A record of the ZaehlerWertResponse type whose field is the text "no list": the tags and
    // lengths are whole, so the record's content is what is wrong.
    QByteArray wrongField;
    wrongField += char(StoreWriter::Record);
    wrongField += char(ZaehlerWertResponseAdapter::id);
    wrongField += char(1);
    wrongField += char(0) + encoded(adapters, "no list");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown tag") << QByteArray("\xee");
    QTest::newRow("text cut short") << tagged(StoreWriter::Text, littleEndian(100) + "abc");
    // A length of 0xffffffff with three bytes behind it: the row ends long before such a text
    // would.
    QTest::newRow("text longer than the row")
        << tagged(StoreWriter::Text, littleEndian(0xffffffff) + "abc");
    QTest::newRow("list count beyond the bytes")
        << tagged(StoreWriter::List, littleEndian(0xffffffff) + QByteArray(64, '\0'));
    QTest::newRow("map count beyond the bytes")
        << tagged(StoreWriter::Map, littleEndian(0x40000000) + QByteArray(64, '\0'));
    QTest::newRow("nested too deep") << deep;
    QTest::newRow("lists nested 300 000 deep") << deepLists;
    QTest::newRow("maps nested 170 000 deep") << deepMaps;
    QTest::newRow("unknown record type") << tagged(StoreWriter::Record, "\xfa\x00");
    QTest::newRow("record field of the wrong kind") << wrongField;
    // A complete value followed by two more bytes; the row counts as damaged even though its first
    // value reads.
    QTest::newRow("bytes after the value") << encoded(adapters, "B") + QByteArray("\0\1", 2);
}

void DamagedEntriesTest::damagedValueIsSetAside()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const auto& adapters = m_adapters.adapters();
    // Taken from the planted row, it names the entry in the expected warning and finds the row
    // again at the end.
    qint64 damagedId = 0;
    {
        // A store file with a damaged entry between two good ones, and a damaged cached list.
        openStore(dir.path());
        RawStoreFile file(dir.filePath(LocalStore::fileName));
        file.insertListRow(BoxNames::saveBoxName, encoded(adapters, "A"));
        // Sequences come from RawStoreFile's rule of 1000 above the highest, so the three rows are
        // in save order.
        damagedId = file.insertListRow(BoxNames::saveBoxName, bytes);
        file.insertListRow(BoxNames::saveBoxName, encoded(adapters, "B"));
        file.putKeyed(BoxNames::cacheBoxName, "zaehlerWert_Z1", bytes);
    }

    auto store = openStore(dir.path());
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QString("entry %1 of box %2 cannot be read")
                                                .arg(damagedId)
                                                .arg(BoxNames::saveBoxName)));
    auto& queue = store->listBox(BoxNames::saveBoxName);
    QCOMPARE(texts(queue), (QStringList{"A", "B"}));
    // Positions count only what was read: deleting position 1 removes B.
    queue.deleteAt(1);
    queue.add("C");
    QCOMPARE(texts(queue), (QStringList{"A", "C"}));

    auto& cache = store->keyedBox(BoxNames::cacheBoxName);
    const QRegularExpression keyedWarning(
        QString("entry zaehlerWert_Z1 of box %1 cannot be read").arg(BoxNames::cacheBoxName));
    // get and getRecord each read the damaged value and warn once, hence one expected warning
    // before each.
    QTest::ignoreMessage(QtWarningMsg, keyedWarning);
    QVERIFY(!cache.get("zaehlerWert_Z1"));
    QTest::ignoreMessage(QtWarningMsg, keyedWarning);
    QVERIFY(!cache.getRecord<ZaehlerWertResponse>("zaehlerWert_Z1"));
    // The next fetch of the list replaces the damaged value.
    cache.putRecord("zaehlerWert_Z1", std::make_shared<ZaehlerWertResponse>());
    // Closing and reopening shows that the replacement reached the file.
    store.reset();

    store = openStore(dir.path());
    QVERIFY(
        store->keyedBox(BoxNames::cacheBoxName).getRecord<ZaehlerWertResponse>("zaehlerWert_Z1"));
    // The damaged row is still in the file, exactly as it was.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QString("entry %1 of box").arg(damagedId)));
    QCOMPARE(texts(store->listBox(BoxNames::saveBoxName)), (QStringList{"A", "C"}));
    store.reset();
    // The store is closed first so the raw connection reads the file alone.
    RawStoreFile file(dir.filePath(LocalStore::fileName));
    QCOMPARE(file.listValue(damagedId), bytes);
}

void DamagedEntriesTest::mutatedBytesNeverEscapeAsOtherErrors()
{
    // Good encodings with random bytes changed: each either reads or fails with StoreError,
    // never with a crash or any other exception.
    const auto& adapters = m_adapters.adapters();
    auto readings = std::make_shared<ZaehlerWertResponse>();
    readings->zwList = {{"01.12.2026", 10.0}, {"01.11.2026", 9.5}};
    const QByteArray samples[] = {
        encoded(adapters, StoreValue::record(ZaehlerWertResponseAdapter::id, readings)),
        encoded(adapters, StoreMap{{"Zaehlerwert", StoreMap{{"Datum", "01.12.2026"}}},
                                   {"Wert", StoreList{1.5, qint64(2), true, StoreValue()}}}),
    };
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Even rounds take the record sample, odd rounds the map; each round changes one to three
    // bytes, possibly the same byte twice.
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes = samples[round % 2];
        const int changes = int(random.bounded(1, 4));
        for (int i = 0; i < changes; ++i) {
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        }
        // One round in four also cuts the bytes to a length below their size, possibly to nothing.
        if (random.bounded(4) == 0) {
            bytes.truncate(random.bounded(int(bytes.size())));
        }
        try {
            StoreReader(adapters, bytes).readEntire();
        } catch (const StoreError&) {
        } catch (const std::exception& error) {
            // Any std::exception other than StoreError fails the test, with the seed and round
            // naming the run.
            QFAIL(qPrintable(
                QString("seed %1, round %2: %3").arg(seed).arg(round).arg(error.what())));
        }
    }
}

QTEST_GUILESS_MAIN(DamagedEntriesTest)
#include "tst_damaged_entries.moc"
