/*
 * Qt tests that run each box command against a freshly connected BoxLinkFixture. Each one checks
 * the bytes written to the simulated link and the lists the protocol parses into its module state.
 * Most cases call run; chunking, concurrency and the missing-characteristic case call the
 * protocol's write and read logic directly. Several cases first shape the simulated box, setting
 * busy reads, chunk size, latency, or which meters are in reach and which are installed.
 */
#include "BoxLinkFixture.h"
#include "box/BoxConstants.h"
#include "box/RequestFrame.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QList<BoxMeter> threeMeters()
{
    // The third meter, read back in scanAndInstallationListsMerge, has an unusual manufacturer
    // text, a hint and no rssi, so both present and absent optional fields are checked after the
    // transfer.
    return {{"11100000", "Qundis", "01", 70, std::nullopt, 1.5, "2024-01-01"},
            {"22200000", "Techem", "02", 115, std::nullopt, std::nullopt, "2024-01-02"},
            {"33300000", "@@@", "50", std::nullopt, QStringLiteral("Flur"), 2.0, "2024-01-03"}};
}

// Chunking is compared by write sizes rather than by content.
QList<int> lengths(const QList<QByteArray>& writes)
{
    QList<int> result;
    for (const QByteArray& w : writes) {
        result.append(static_cast<int>(w.size()));
    }
    return result;
}

} // namespace

// Every command against the simulated box, through the Bluetooth LE central interface.
class BoxCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void commandWithoutInputIsOneChunkAndEndMark();
    void longRequestTextIsCutIntoChunks();
    void answerIsReadPastEndMarksUntilEndByte();
    void countCommand_data();
    void countCommand();
    void shortListIsCheckedAndDropped();
    void scanAndInstallationListsMerge();
    void statusCommands_data();
    void statusCommands();
    void installationEdits();
    void hintKeepsCommasAndUmlauts();
    void commandsOfTwoScreensDoNotInterleave();
    void noMatchingCharacteristicWritesNothing();

private:
    std::unique_ptr<BoxLinkFixture> m_link;
};

void BoxCommandsTest::init()
{
    // A new fixture for each test, so box settings and recorded writes do not carry over between
    // cases.
    m_link = std::make_unique<BoxLinkFixture>();
    QVERIFY(m_link->connect());
}

void BoxCommandsTest::commandWithoutInputIsOneChunkAndEndMark()
{
    m_link->run(BoxCommand::zaehlerlistLang);
    // The encoded request is sent as a single chunk and is followed by the "#" end mark as a
    // separate write.
    QCOMPARE(m_link->central().link().writes(), (QList<QByteArray>{"FgAAABYA", QByteArray("#")}));
}

void BoxCommandsTest::longRequestTextIsCutIntoChunks()
{
    // The box characteristic lives in the last service; noMatchingCharacteristicWritesNothing
    // relies on the first service lacking it.
    const BleCharacteristic box = m_link->services().last().characteristics.first();
    QCoro::waitFor(m_link->protocol().bluetoothContinousWrite(
        box, splitStringByLength(QString(241, QLatin1Char('A')), BoxLink::maxMTU)));
    // 241 characters cut at maxMTU give a 240-byte chunk and a 1-byte rest, and the "#" end mark
    // is the third write.
    QCOMPARE(lengths(m_link->central().link().writes()), (QList<int>{240, 1, 1}));
    QCOMPARE(m_link->central().link().writes().last(), QByteArray("#"));
}

void BoxCommandsTest::answerIsReadPastEndMarksUntilEndByte()
{
    // A busy box shows "#" twice, then answers in two chunks.
    m_link->central().link().setBusyReads(2);
    m_link->central().link().setChunkBytes(10);
    const auto answer = m_link->run(BoxCommand::zaehlerHinweis, QStringLiteral("999,x"));
    QCOMPARE(answer, std::optional(QStringLiteral("NOK: unknown meter ")));
    // After the answer, the protocol's stored response is a single zero byte.
    QCOMPARE(m_link->state().response, QByteArray(1, '\0'));
}

void BoxCommandsTest::countCommand_data()
{
    QTest::addColumn<int>("busyReads");
    QTest::addColumn<QString>("answer");
    QTest::newRow("count ready") << 0 << "12";
    // With one busy read, the count command answers "-1" instead of the count.
    QTest::newRow("box still shows the end mark") << 1 << "-1";
}

void BoxCommandsTest::countCommand()
{
    QFETCH(int, busyReads);
    QFETCH(QString, answer);
    m_link->central().box().setScanCount(12);
    m_link->central().link().setBusyReads(busyReads);
    QCOMPARE(m_link->run(BoxCommand::scanlistAnzahl), std::optional(answer));
}

void BoxCommandsTest::shortListIsCheckedAndDropped()
{
    const auto answer = m_link->run(BoxCommand::zaehlerlistKurz);
    // The short list answer is a JSON array, but it fills neither the installation list nor the
    // scan list.
    QVERIFY(answer && answer->startsWith(QLatin1Char('[')));
    QVERIFY(!m_link->state().zaehlerListeLangBoxList);
    QVERIFY(!m_link->state().scanZaehlerBoxList);
}

void BoxCommandsTest::scanAndInstallationListsMerge()
{
    m_link->central().box().setMeters(threeMeters(), {"11100000", "33300000"});
    QVERIFY(m_link->run(BoxCommand::scanlist));
    // After the scan list alone, all three meters are in the scan list and no combined list exists
    // yet.
    QCOMPARE(m_link->state().scanZaehlerBoxList->size(), 3u);
    QVERIFY(!m_link->state().combinedZaehlerBoxList);

    QVERIFY(m_link->run(BoxCommand::zaehlerlistLang));
    const BoxModuleState& state = m_link->state();
    // Reading the installation list then removes the installed meters from the scan list, leaving
    // only 22200000.
    QCOMPARE(state.scanZaehlerBoxList->size(), 1u);
    QCOMPARE(state.scanZaehlerBoxList->front()->nr, QStringLiteral("22200000"));
    QStringList combined;
    for (const ZaehlerBoxPtr& m : *state.combinedZaehlerBoxList) {
        combined.append(m->nr + (m->saved ? "+" : "-"));
    }
    // The combined list puts uninstalled meters ("-") first, then the installed ones ("+") in
    // installation order.
    QCOMPARE(combined, (QStringList{"22200000-", "11100000+", "33300000+"}));
    // Fields crossed the link whole.
    const ZaehlerBoxModel& flur = *state.zaehlerListeLangBoxList->at(1);
    QCOMPARE(flur.hinweis, std::optional(QStringLiteral("Flur")));
    QCOMPARE(flur.hersteller, std::optional(QStringLiteral("@@@")));
    QVERIFY(!flur.rssi);
    QCOMPARE(flur.wert, std::optional(2.0));
}

void BoxCommandsTest::statusCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("total");
    // Three meters in reach of three types and manufacturers, two of them installed.
    QTest::newRow("types of installed") << int(BoxCommand::scanStatusZaehler) << 2 << 2;
    QTest::newRow("manufacturers of installed") << int(BoxCommand::scanStatusHersteller) << 2 << 2;
    QTest::newRow("types of scan") << int(BoxCommand::statusZaehler) << 3 << 3;
    QTest::newRow("manufacturers of scan") << int(BoxCommand::statusHersteller) << 3 << 3;
}

void BoxCommandsTest::statusCommands()
{
    QFETCH(int, command);
    QFETCH(int, rows);
    QFETCH(int, total);
    m_link->central().box().setMeters(threeMeters(), {"11100000", "33300000"});
    QVERIFY(m_link->run(static_cast<quint8>(command)));
    qint64 sum = 0;
    int count = 0;
    // The type commands fill statusZaehlerList, and the manufacturer commands fill
    // statusHerstellerList.
    if (command == BoxCommand::scanStatusZaehler || command == BoxCommand::statusZaehler) {
        for (const ScanStatusModel& s : *m_link->state().statusZaehlerList) {
            sum += s.anzahl;
            ++count;
        }
    } else {
        const QList<HerstellerData>& manufacturers = *m_link->state().statusHerstellerList;
        for (const HerstellerData& h : manufacturers) {
            sum += h.anzahl;
            ++count;
        }
        // A manufacturer's label carries its meter count in parentheses.
        QCOMPARE(manufacturers.first().hersteller, QStringLiteral("Qundis (1)"));
    }
    QCOMPARE(count, rows);
    QCOMPARE(sum, total);
}

void BoxCommandsTest::installationEdits()
{
    SimulatedBox& box = m_link->central().box();
    box.setMeters(threeMeters(), {"11100000"});

    QCOMPARE(
        m_link->run(BoxCommand::zaehlerlistSetzen, QStringLiteral("11100000,22200000,12345678")),
        std::optional(QStringLiteral("OK ")));
    QCOMPARE(box.installedNumbers(), (QStringList{"11100000", "22200000", "12345678"}));

    QCOMPARE(m_link->run(BoxCommand::zaehlerLoesen, QStringLiteral("22200000")),
             std::optional(QStringLiteral("OK ")));
    // Releasing a meter removes only that number and keeps the others in order.
    QCOMPARE(box.installedNumbers(), (QStringList{"11100000", "12345678"}));

    // A meter the box has not heard yet is installed as waiting.
    QVERIFY(m_link->run(BoxCommand::zaehlerlistLang));
    // 12345678 is second because 11100000 was installed first.
    const ZaehlerBoxModel& waiting = *m_link->state().zaehlerListeLangBoxList->at(1);
    QCOMPARE(waiting.nr, QStringLiteral("12345678"));
    QCOMPARE(waiting.typ, QStringLiteral("00"));
}

void BoxCommandsTest::hintKeepsCommasAndUmlauts()
{
    // Small chunks put chunk borders next to the multi-byte characters of the answer.
    m_link->central().link().setChunkBytes(7);
    const QString nr = m_link->central().box().installedNumbers().first();
    const QString hint = QStringLiteral("Küche, über der Tür");
    // Only the first comma separates the number; the hint's own commas must survive.
    QCOMPARE(m_link->run(BoxCommand::zaehlerHinweis, nr + "," + hint),
             std::optional(QStringLiteral("OK ")));
    QVERIFY(m_link->run(BoxCommand::zaehlerlistLang));
    QCOMPARE(m_link->state().zaehlerListeLangBoxList->front()->hinweis, std::optional(hint));
}

void BoxCommandsTest::commandsOfTwoScreensDoNotInterleave()
{
    // With latency every write and read yields, so unserialised commands would interleave.
    m_link->central().setLatency(2ms, 2ms);
    m_link->central().box().setMeters(threeMeters(), {"11100000", "33300000"});
    auto dashboard = [&]() -> QCoro::Task<std::optional<QString>> {
        co_return co_await m_link->protocol().bleWriteReadLogic(BoxCommand::statusHersteller, {},
                                                                m_link->services());
    };
    auto deviceScreen = [&]() -> QCoro::Task<std::optional<QString>> {
        co_return co_await m_link->protocol().bleWriteReadLogic(BoxCommand::scanlist, {},
                                                                m_link->services());
    };
    auto both = [&]() -> QCoro::Task<bool> {
        // Both tasks are created before either is awaited, so the two commands are in flight at
        // the same time.
        auto first = dashboard();
        auto second = deviceScreen();
        const auto a = co_await first;
        const auto b = co_await second;
        co_return a&& b;
    };
    QVERIFY(QCoro::waitFor(both()));
    // The link saw each command whole and in the order started, not mixed.
    QCOMPARE(m_link->central().link().commands(),
             (QList<int>{BoxCommand::statusHersteller, BoxCommand::scanlist}));
    QCOMPARE(m_link->state().statusHerstellerList->size(), 3);
    QCOMPARE(m_link->state().scanZaehlerBoxList->size(), 3u);
}

void BoxCommandsTest::noMatchingCharacteristicWritesNothing()
{
    // Only the first service, which lacks the box characteristic, so the command must give up
    // before writing anything.
    const QList<BleService> otherServices{m_link->services().first()};
    const auto answer = QCoro::waitFor(
        m_link->protocol().bleWriteReadLogic(BoxCommand::scanlist, {}, otherServices));
    QVERIFY(!answer);
    QVERIFY(m_link->central().link().writes().isEmpty());
}

QTEST_GUILESS_MAIN(BoxCommandsTest)
#include "tst_box_commands.moc"
