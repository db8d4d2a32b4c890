#include "StoreTestSupport.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr const char* childFlag = "--append-child";

// Appends numbered posts as fast as it can and acknowledges each one only after the append
// returned, as the save path does before it reports success.
int runAppendingChild(const QString& directory)
{
    auto store = openStore(directory);
    auto& queue = store->listBox(BoxNames::saveBoxName);
    for (qint64 seq = queue.length();; ++seq) {
        queue.add(StoreMap{{"Seq", seq}, {"Loginname", "ableser"}, {"Wert", 12.5}});
        std::printf("%lld\n", static_cast<long long>(seq));
        std::fflush(stdout);
    }
}

QString integrityCheck(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QString result;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}
} // namespace

class StoreDurabilityTest : public QObject
{
    Q_OBJECT
private slots:
    void acknowledgedAppendsSurviveSigkill();
};

void StoreDurabilityTest::acknowledgedAppendsSurviveSigkill()
{
    QTemporaryDir dir;
    QRandomGenerator random(20261215);
    qint64 highestAcknowledged = -1;
    constexpr int rounds = 60;

    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {childFlag, dir.path()});
        QVERIFY(child.waitForStarted());
        // Kill at a random moment: sometimes while it starts and opens the store, mostly in
        // the middle of appending. Timed from its first acknowledgement, so that a slow start
        // on a busy machine does not turn every round into a kill before the first append.
        if (random.bounded(6) == 0) {
            QTest::qWait(int(random.bounded(0, 150)));
        } else {
            QVERIFY(child.waitForReadyRead(30000));
            QTest::qWait(int(random.bounded(0, 80)));
        }
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) {
                highestAcknowledged = std::max(highestAcknowledged, line.toLongLong());
            }
        }

        const QString file = dir.filePath(LocalStore::fileName);
        // A child killed before it opened the store leaves no file behind.
        if (QFile::exists(file)) {
            QCOMPARE(integrityCheck(file), QString("ok"));
        }
        auto store = openStore(dir.path());
        const auto& queue = store->listBox(BoxNames::saveBoxName);
        // Every acknowledged post is there, in order, with nothing lost in between.
        QVERIFY2(queue.length() > highestAcknowledged,
                 qPrintable(QString("round %1: %2 stored, %3 acknowledged")
                                .arg(round)
                                .arg(queue.length())
                                .arg(highestAcknowledged + 1)));
        for (int i = 0; i < queue.length(); ++i) {
            QCOMPARE(*queue.getAt(i).find("Seq")->as<qint64>(), qint64(i));
        }
    }
    QVERIFY2(highestAcknowledged > rounds, "the children hardly appended anything");
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childFlag) == 0) {
        return runAppendingChild(QString::fromLocal8Bit(argv[2]));
    }
    StoreDurabilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_durability.moc"
