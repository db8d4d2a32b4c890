#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "service/InFlightJournal.h"
#include "service/ReadingWrite.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {
constexpr int queuedCount = 200;
constexpr int journalledCount = 2;

// What happens to the file between two starts.
enum class Damage {
    QueueLeafPage,
    QueueRootPage,
    CachePage,
    MalformedSchema,
    Truncated,
    NotADatabase
};

StoreValue postFor(int n)
{
    ReadingWrite write;
    write.identZaehler = QStringLiteral("Z-%1").arg(n, 4, 10, QLatin1Char('0'));
    write.datum = QStringLiteral("2024-03-01");
    write.wert = 1000 + n;
    write.lsNr = QStringLiteral("1001");
    write.loginname = QStringLiteral("ableser");
    return write.post();
}

QString meterOf(const StoreValue& post)
{
    return ReadingWrite::fromPost(post).identZaehler;
}

QStringList metersIn(const ListBox& box)
{
    QStringList meters;
    for (const StoreValue& post : box.values()) {
        meters << meterOf(post);
    }
    return meters;
}

// The number of a b-tree's root page, as the schema records it.
int rootPageOf(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    const int root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return root;
}

int pageSizeOf(const QByteArray& file)
{
    const int size = (quint8(file[16]) << 8) | quint8(file[17]);
    return size == 1 ? 65536 : size;
}

QByteArray page(const QByteArray& file, int number)
{
    const int size = pageSizeOf(file);
    return file.mid(qsizetype(number - 1) * size, size);
}

int bigEndian(const QByteArray& bytes, int at, int width)
{
    int value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | quint8(bytes[at + i]);
    }
    return value;
}

struct Leaf
{
    int number;
    int rows;
};

// The queue table's first leaf below its interior root: the rows with the lowest ids.
Leaf firstLeafOf(const QByteArray& file, int root)
{
    const QByteArray rootPage = page(file, root);
    if (quint8(rootPage[0]) != 0x05) {
        return {0, 0};
    }
    const int firstCell = bigEndian(rootPage, 12, 2);
    const int child = bigEndian(rootPage, firstCell, 4);
    const QByteArray leaf = page(file, child);
    return {child, quint8(leaf[0]) == 0x0d ? bigEndian(leaf, 3, 2) : 0};
}

QByteArray overwritePage(QByteArray file, int number)
{
    const int size = pageSizeOf(file);
    file.replace(qsizetype(number - 1) * size, size, QByteArray(size, '\xa5'));
    return file;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

const std::vector<QString> waitingBoxes{BoxNames::saveBoxName, InFlightJournal::boxName};

std::unique_ptr<LocalStore> openSalvaging(const QString& directory)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->salvageOnDamage(waitingBoxes);
    store->init(directory);
    return store;
}
} // namespace

// A damaged store file at start: kept aside as it is, a fresh store made, and every queued
// or journalled reading that can still be read carried over; the rest is counted.
class StoreRecoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void damagedFileIsKeptAndReadableReadingsCarriedOver_data();
    void damagedFileIsKeptAndReadableReadingsCarriedOver();
    void soundFileIsOpenedAsItIs();
};

void StoreRecoveryTest::damagedFileIsKeptAndReadableReadingsCarriedOver_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("a leaf page of the queue overwritten") << int(Damage::QueueLeafPage);
    QTest::newRow("the queue's root page overwritten") << int(Damage::QueueRootPage);
    QTest::newRow("a page of the cached lists overwritten") << int(Damage::CachePage);
    QTest::newRow("schema that does not parse") << int(Damage::MalformedSchema);
    QTest::newRow("file cut short") << int(Damage::Truncated);
    QTest::newRow("file that is not a database") << int(Damage::NotADatabase);
}

void StoreRecoveryTest::damagedFileIsKeptAndReadableReadingsCarriedOver()
{
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalStore::fileName);
    QStringList meters;
    std::vector<qint64> journalSequences;
    {
        // A cached list, then enough readings for the queue to fill several pages: a file cut
        // short loses the newest of them.
        auto store = openSalvaging(dir.path());
        store->keyedBox(BoxNames::cacheBoxName)
            .put(QStringLiteral("getLSListe"), QString(QStringLiteral("x")).repeated(20000));
        for (int n = 0; n < queuedCount; ++n) {
            store->listBox(BoxNames::saveBoxName).add(postFor(n));
            meters << meterOf(postFor(n));
        }
        InFlightJournal journal(*store);
        for (int n = 0; n < journalledCount; ++n) {
            journalSequences.push_back(journal.record(postFor(100 + n)).sequence);
        }
    }
    QByteArray bytes = readAll(path);
    const int queueRoot = rootPageOf(path, "list_entries");
    QVERIFY(queueRoot > 0);

    // How many queued readings must come back, and how many are known to be lost.
    int keptQueued = queuedCount;
    int keptJournalled = journalledCount;
    int lost = 0;
    switch (Damage(damage)) {
    case Damage::QueueLeafPage: {
        const Leaf leaf = firstLeafOf(bytes, queueRoot);
        QVERIFY2(leaf.rows > 0 && leaf.rows < queuedCount, "the queue has no interior root");
        bytes = overwritePage(bytes, leaf.number);
        keptQueued -= leaf.rows;
        lost = leaf.rows;
        break;
    }
    case Damage::QueueRootPage:
        // The index by box still names every row; none can be read.
        bytes = overwritePage(bytes, queueRoot);
        keptQueued = keptJournalled = 0;
        lost = queuedCount + journalledCount;
        break;
    case Damage::CachePage:
        bytes = overwritePage(bytes, rootPageOf(path, "keyed_entries"));
        break;
    case Damage::MalformedSchema:
        // The counters' table as a bad write left it; the rows themselves are sound.
        RawStoreFile(path).exec("PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql ="
                                " 'CREATE TABLE counters (' WHERE name = 'counters'");
        bytes = readAll(path);
        break;
    case Damage::Truncated:
        bytes.truncate(bytes.size() / pageSizeOf(bytes) * 3 / 4 * pageSizeOf(bytes));
        keptQueued = keptJournalled = -1; // whatever was on the pages kept
        break;
    case Damage::NotADatabase:
        bytes = QByteArray("these are no readings\n").repeated(500);
        keptQueued = keptJournalled = 0;
        break;
    }
    writeAll(path, bytes);

    const auto store = openSalvaging(dir.path());
    const StoreRecovery& recovery = store->recovery();
    QVERIFY(recovery.happened());

    // The damaged file is kept beside the fresh one, unchanged and the user's alone.
    QCOMPARE(QFileInfo(recovery.damagedCopy).path(), dir.path());
    QVERIFY2(QFileInfo(recovery.damagedCopy)
                 .fileName()
                 .contains(QRegularExpression(R"(^zelvora-store\.sqlite\.damaged-\d{8}-\d{6}$)")),
             qPrintable(recovery.damagedCopy));
    QCOMPARE(readAll(recovery.damagedCopy), bytes);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(recovery.damagedCopy).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0600u);
    QCOMPARE(RawStoreFile(path).integrityCheck(), QString("ok"));

    // What could be read is in the fresh queue and journal, in its order, with its save order.
    const ListBox& queue = store->listBox(BoxNames::saveBoxName);
    const ListBox& journal = store->listBox(InFlightJournal::boxName);
    const QStringList kept = metersIn(queue);
    if (keptQueued >= 0) {
        QCOMPARE(kept, meters.mid(queuedCount - keptQueued));
        QCOMPARE(journal.length(), keptJournalled);
        QCOMPARE(recovery.of(waitingBoxes).kept, keptQueued + keptJournalled);
        QCOMPARE(recovery.of(waitingBoxes).lost, lost);
    } else {
        // Cut short: the readings on the pages kept come back, in order.
        QVERIFY2(!kept.isEmpty() && kept.size() < queuedCount, qPrintable(kept.join(',')));
        QCOMPARE(kept, meters.mid(0, kept.size()));
        QCOMPARE(recovery.of(waitingBoxes).kept, kept.size() + journal.length());
    }
    const int journalled = journal.length();
    for (int i = 0; i < journalled; ++i) {
        QCOMPARE(journal.sequenceAt(i), journalSequences[std::size_t(i)]);
    }

    // The carried-over journal goes into the queue as at every start; a new save comes after
    // everything carried over.
    InFlightJournal::recover(*store);
    auto& fresh = store->listBox(BoxNames::saveBoxName);
    QCOMPARE(fresh.length(), kept.size() + journalled);
    fresh.add(postFor(999));
    for (int i = 0; i + 1 < fresh.length(); ++i) {
        QVERIFY(fresh.sequenceAt(i) < fresh.sequenceAt(fresh.length() - 1));
    }
}

void StoreRecoveryTest::soundFileIsOpenedAsItIs()
{
    QTemporaryDir dir;
    openSalvaging(dir.path())->listBox(BoxNames::saveBoxName).add(postFor(1));
    const auto store = openSalvaging(dir.path());
    QVERIFY(!store->recovery().happened());
    QCOMPARE(store->listBox(BoxNames::saveBoxName).length(), 1);
    QCOMPARE(QDir(dir.path()).entryList({"*.damaged-*"}), QStringList());
}

QTEST_GUILESS_MAIN(StoreRecoveryTest)
#include "tst_store_recovery.moc"
