/*
 * Checks that a list box refuses to change a row deleted from the file behind its back. Each of
 * putAt, deleteAt and deleteById must throw StoreError. The box's values and its id and sequence
 * at index 1 must stay as they were, and no transaction may be left open, so a later add still
 * goes through.
 */
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "store/ListBox.h"
#include "store/StoreError.h"
#include "utilities/BoxNames.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Collects the box's values in order, each read as a QString, so a whole box can be compared
// against one list.
QStringList texts(const ListBox& box)
{
    QStringList result;
    for (const auto& value : box.values()) {
        result << *value.as<QString>();
    }
    return result;
}
} // namespace

class StoreFailuresTest : public QObject
{
    Q_OBJECT
private slots:
    void changeOfAVanishedRowFails_data();
    void changeOfAVanishedRowFails();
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
    // Kept to show that the failed change neither renumbered nor rewrote the row the box still
    // holds at index 1.
    const qint64 sequence = queue.sequenceAt(1);

    // Someone removed the row behind the box's back: the box must not pretend it changed it.
    RawStoreFile(store->filePath())
        .exec(QByteArray("DELETE FROM list_entries WHERE id = " + QByteArray::number(id)));
    if (operation == "putAt") {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.putAt(1, "B2"));
    } else if (operation == "deleteAt") {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.deleteAt(1));
    } else {
        QVERIFY_THROWS_EXCEPTION(StoreError, queue.deleteById(id));
    }
    QCOMPARE(texts(queue), (QStringList{"A", "B"}));
    QCOMPARE(queue.idAt(1), id);
    QCOMPARE(queue.sequenceAt(1), sequence);
    // The failed change left no transaction open: the next one goes through.
    queue.add("C");
    QVERIFY(queue.sequenceAt(2) > sequence);
}

QTEST_GUILESS_MAIN(StoreFailuresTest)
#include "tst_store_failures.moc"
