#include "StoreTestSupport.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {
constexpr const char* childFlag = "--own-store";

// Opens the store, saves one entry, says so, and keeps the store open until it is killed.
int runOwningChild(const QString& directory)
{
    auto store = openStore(directory);
    store->listBox(BoxNames::saveBoxName).add("from the other process");
    std::printf("open\n");
    std::fflush(stdout);
    for (;;) {
        QThread::sleep(1);
    }
}

QString lockFile(const QTemporaryDir& dir)
{
    return dir.filePath(QString(LocalStore::fileName) + ".lock");
}

// The user's message, and the lock's path in the log.
void expectRefusal(LocalStore& store, const QTemporaryDir& dir)
{
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("is in use by process .*" + QRegularExpression::escape(lockFile(dir))));
    try {
        store.init(dir.path());
        QFAIL("a second owner opened the store");
    } catch (const StoreError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString("Zelvora läuft bereits. Bitte schließen Sie das andere Zelvora-Fenster "
                         "und starten Sie die App dann erneut."));
    }
    QVERIFY(!store.isOpen());
}
} // namespace

class StoreOwnerTest : public QObject
{
    Q_OBJECT
private slots:
    void secondStoreInTheProcessIsRefused();
    void otherProcessOwnsTheStoreUntilItDies();
    void lockWithoutOwnerIsTakenOver_data();
    void lockWithoutOwnerIsTakenOver();
};

void StoreOwnerTest::secondStoreInTheProcessIsRefused()
{
    QTemporaryDir dir;
    auto first = openStore(dir.path());
    LocalStore second;
    registerRecordAdapters(second);
    expectRefusal(second, dir);
    // The refusal took nothing from the owner.
    first->listBox(BoxNames::saveBoxName).add("A");
    // Opening the same store again from its owner is fine.
    first->init(dir.path());
    QCOMPARE(first->listBox(BoxNames::saveBoxName).length(), 1);

    first.reset();
    second.init(dir.path());
    QCOMPARE(second.listBox(BoxNames::saveBoxName).length(), 1);
}

void StoreOwnerTest::otherProcessOwnsTheStoreUntilItDies()
{
    QTemporaryDir dir;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {childFlag, dir.path()});
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("open"));

    LocalStore store;
    registerRecordAdapters(store);
    expectRefusal(store, dir);

    // Killed: its lock stays behind, and is taken over as the lock of a dead process.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    QVERIFY(QFile::exists(lockFile(dir)));
    store.init(dir.path());
    QCOMPARE(*store.listBox(BoxNames::saveBoxName).getAt(0).as<QString>(),
             QString("from the other process"));
}

void StoreOwnerTest::lockWithoutOwnerIsTakenOver_data()
{
    // What a process that died while creating its lock leaves behind.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << QByteArray("12");
}

void StoreOwnerTest::lockWithoutOwnerIsTakenOver()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QFile lock(lockFile(dir));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();
    auto store = openStore(dir.path());
    QVERIFY(store->isOpen());
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childFlag) == 0) {
        return runOwningChild(QString::fromLocal8Bit(argv[2]));
    }
    StoreOwnerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_owner.moc"
