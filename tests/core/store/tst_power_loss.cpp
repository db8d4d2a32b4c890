/*
 * Checks that changes the store has acknowledged survive a sudden power loss. runUntilPowerLoss
 * applies random changes both to a Model, the expected contents, and through a LocalStore on
 * PowerLossVfs until power goes at a random point, then reopens the directory and compares what
 * survived with the last acknowledged model or the last change that failed mid-way. It also checks
 * that new sequences go above every surviving one and that the file passes SQLite's integrity
 * check. The test runs 40 seeded rounds per synchronous mode: FULL must never lose a change, OFF
 * must lose one at least once.
 */
#include "RawStoreFile.h"
#include "StoreTestSupport.h"
#include "fakes/PowerLossVfs.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreError.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>

namespace {
// The boxes as the store should hold them.
struct Model
{
    QStringList queue;
    QStringList takeOver;
    // std::map keeps its keys sorted, so two models compare equal whatever order the store listed
    // its keys in.
    std::map<QString, QString> cache;

    bool operator==(const Model&) const = default;

    // Reads every box of a store into a model; each value must be text, as every change writes.
    static Model of(LocalStore& store)
    {
        Model model;
        for (const auto& value : store.listBox(BoxNames::saveBoxName).values()) {
            model.queue << *value.as<QString>();
        }
        for (const auto& value : store.listBox(BoxNames::zwUebernahmeBoxName).values()) {
            model.takeOver << *value.as<QString>();
        }
        auto& cache = store.keyedBox(BoxNames::cacheBoxName);
        for (const QString& key : cache.keys()) {
            model.cache[key] = *cache.get(key)->as<QString>();
        }
        return model;
    }

    QString describe() const
    {
        QStringList cached;
        for (const auto& [key, value] : cache) {
            cached << key + "=" + value;
        }
        return QString("queue [%1], take-over [%2], cache [%3]")
            .arg(queue.join(' '), takeOver.join(' '), cached.join(' '));
    }
};

// One random change, applied to the model and to the store alike.
class RandomChange
{
public:
    RandomChange(QRandomGenerator& random, const Model& model, int step)
    {
        // Each step's value is unique, so a surviving model shows which change it came from.
        const QString value = "v" + QString::number(step);
        m_expected = model;
        // The order of random draws, box, then kind, then key or index, fixes the run for a seed:
        // changing it changes every later change of that seed.
        QStringList& list = random.bounded(3) == 0 ? m_expected.takeOver : m_expected.queue;
        m_box = &list == &m_expected.queue ? BoxNames::saveBoxName : BoxNames::zwUebernahmeBoxName;
        const int kind = int(random.bounded(4));
        // Kind 3 writes one of four cache keys and leaves the chosen list alone; an empty list
        // turns a replace or delete into an append.
        if (kind == 3) {
            m_key = "key" + QString::number(random.bounded(4));
            m_expected.cache[m_key] = value;
        } else if (kind == 0 || list.isEmpty()) {
            list << value;
        } else if (kind == 1) {
            m_index = int(random.bounded(list.size()));
            list[m_index] = value;
        } else {
            m_index = int(random.bounded(list.size()));
            m_delete = true;
            list.removeAt(m_index);
        }
        m_value = value;
    }

    const Model& expected() const { return m_expected; }

    void apply(LocalStore& store) const
    {
        // A non-empty key marks a cache change; otherwise m_delete, then an index of 0 or more,
        // picks delete or replace, and -1 means append.
        if (!m_key.isEmpty()) {
            store.keyedBox(BoxNames::cacheBoxName).put(m_key, m_value);
            return;
        }
        auto& box = store.listBox(m_box);
        if (m_delete) {
            box.deleteAt(m_index);
        } else if (m_index >= 0) {
            box.putAt(m_index, m_value);
        } else {
            box.add(m_value);
        }
    }

private:
    Model m_expected;
    const char* m_box = nullptr;
    QString m_key;
    QString m_value;
    // Stays -1 for an append or a cache change.
    int m_index = -1;
    bool m_delete = false;
};

struct Outcome
{
    // Empty when what survived is what was promised.
    QString loss;
    QString integrity;
};

// Makes random changes through a store on a disk that loses power at a random moment, then
// compares what survived with what the store had acknowledged.
Outcome runUntilPowerLoss(quint32 seed, StoreDatabase::Sync sync)
{
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    Model acknowledged;
    std::optional<Model> inFlight;
    {
        // Declared before the store, so it is destroyed after it: the store's connection uses this
        // file system until it closes.
        PowerLossVfs vfs;
        LocalStore store;
        registerRecordAdapters(store);
        store.init(dir.path(), QString::fromStdString(vfs.name()), sync);
        // The point where power goes, between 1 and 159 on the fake file system's own count.
        vfs.losePowerAt(int(random.bounded(1, 160)));
        for (int step = 0; step < 50 && !vfs.powerLost(); ++step) {
            const RandomChange change(random, acknowledged, step);
            try {
                change.apply(store);
                // The model advances only when the store returned normally; a failed change leaves
                // the last acknowledged model as the base for the next one.
                acknowledged = change.expected();
            } catch (const StoreError&) {
                // Lost in the middle of this change: it may or may not have made it.
                inFlight = change.expected();
            }
        }
        // Cuts power even when all 50 steps ran before the chosen point, so every run ends in a
        // loss.
        vfs.losePower();
    }

    Outcome outcome;
    {
        // Reopened without the fake file system's name, reading only what it kept.
        auto reopened = openStore(dir.path());
        const Model survived = Model::of(*reopened);
        // Either the last acknowledged state or, when a change failed mid-way, that state with the
        // most recent failed change applied.
        if (survived != acknowledged && (!inFlight || survived != *inFlight)) {
            outcome.loss = "acknowledged: " + acknowledged.describe() +
                           "\nsurvived:     " + survived.describe();
        }
        // The save order goes on above every entry that survived.
        auto& queue = reopened->listBox(BoxNames::saveBoxName);
        qint64 highest = 0;
        for (int i = 0; i < queue.length(); ++i) {
            highest = std::max(highest, queue.sequenceAt(i));
        }
        // A new entry must get a sequence above every surviving one.
        queue.add("next");
        if (queue.sequenceAt(queue.length() - 1) <= highest) {
            outcome.loss += "\nsequence " + QString::number(highest) + " handed out again";
        }
    }
    // Checked after the reopened store is gone, so the raw connection is alone on the file.
    outcome.integrity = RawStoreFile(dir.filePath(LocalStore::fileName)).integrityCheck();
    return outcome;
}
} // namespace

class PowerLossTest : public QObject
{
    Q_OBJECT
private slots:
    void acknowledgedChangesSurvivePowerLoss_data();
    void acknowledgedChangesSurvivePowerLoss();
};

void PowerLossTest::acknowledgedChangesSurvivePowerLoss_data()
{
    QTest::addColumn<StoreDatabase::Sync>("sync");
    QTest::addColumn<bool>("lossExpected");
    QTest::newRow("synchronous=FULL keeps every acknowledged change")
        << StoreDatabase::Sync::Full << false;
    // The proof that this test can see a broken promise at all.
    QTest::newRow("synchronous=OFF loses acknowledged changes") << StoreDatabase::Sync::Off << true;
}

void PowerLossTest::acknowledgedChangesSurvivePowerLoss()
{
    QFETCH(StoreDatabase::Sync, sync);
    QFETCH(bool, lossExpected);
    // ZELVORA_POWER_LOSS_SEED repeats a failed run.
    bool seedGiven = false;
    const quint32 givenSeed = qEnvironmentVariable("ZELVORA_POWER_LOSS_SEED").toUInt(&seedGiven);
    // Round r uses seed + r, so one seed from the environment repeats all 40 rounds.
    const quint32 seed = seedGiven ? givenSeed : QRandomGenerator::global()->generate();
    constexpr int rounds = 40;
    int losses = 0;
    for (int round = 0; round < rounds; ++round) {
        const Outcome outcome = runUntilPowerLoss(seed + quint32(round), sync);
        const QString where = QString("ZELVORA_POWER_LOSS_SEED=%1, round %2").arg(seed).arg(round);
        // Both rows require a sound file, synchronous=OFF included.
        QVERIFY2(outcome.integrity == "ok",
                 qPrintable(where + ": integrity check: " + outcome.integrity));
        if (outcome.loss.isEmpty()) {
            continue;
        }
        ++losses;
        if (!lossExpected) {
            QFAIL(qPrintable(where + ": an acknowledged change was lost\n" + outcome.loss));
        }
        // Only the first loss is printed, to show what a broken promise looks like.
        if (losses == 1) {
            qInfo().noquote() << "Loss seen as expected (" + where + "):\n" + outcome.loss;
        }
    }
    if (lossExpected) {
        // Over the 40 rounds, OFF must lose at least one acknowledged change.
        QVERIFY2(losses > 0,
                 qPrintable(QString("ZELVORA_POWER_LOSS_SEED=%1: no loss seen").arg(seed)));
    }
}

QTEST_GUILESS_MAIN(PowerLossTest)
#include "tst_power_loss.moc"
