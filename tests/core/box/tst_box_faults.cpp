#include "BoxLinkFixture.h"
#include "box/BoxConstants.h"
#include "fakes/LogCapture.h"

#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(BoxFault)

// A misbehaving box must end every command once the link falls silent, with nothing as the answer,
// a log line, and the module lists as they were.
class BoxFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void faultEndsCommandAndKeepsLists_data();
    void faultEndsCommandAndKeepsLists();
    void disconnectMidAnswerStopsAfterThreeRuns();
    void linkWorksAgainOnceFaultIsGone();
};

namespace {

// Short enough that the faults that run into the silence limit keep the test quick.
BoxProtocolTiming faultTiming()
{
    BoxProtocolTiming timing = BoxLinkFixture::fastTiming();
    timing.silenceLimit = 1500ms;
    return timing;
}

// The lists' entries by identity: a repeated read run may merge again into a new combined list,
// but never with other entries.
struct ListSnapshot
{
    ZaehlerBoxList scan, installed, combined;
    qsizetype types = 0, manufacturers = 0;

    explicit ListSnapshot(const BoxModuleState& s)
        : scan(*s.scanZaehlerBoxList), installed(*s.zaehlerListeLangBoxList),
          combined(*s.combinedZaehlerBoxList), types(s.statusZaehlerList->size()),
          manufacturers(s.statusHerstellerList->size())
    {}
    bool operator==(const ListSnapshot&) const = default;
};

} // namespace

void BoxFaultsTest::faultEndsCommandAndKeepsLists_data()
{
    QTest::addColumn<BoxFault>("fault");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("logged");

    const struct
    {
        const char* name;
        BoxFault fault;
        const char* logged;
    } faults[] = {
        {"invalid Base64", BoxFault::InvalidBase64, "not Base64"},
        {"invalid UTF-8", BoxFault::InvalidUtf8, "not UTF-8"},
        {"invalid JSON", BoxFault::InvalidJson, "malformed JSON"},
        {"disconnect", BoxFault::DisconnectMidAnswer, "device disconnected"},
        {"end mark forever", BoxFault::EndlessEndMark, "no progress for"},
        {"slow reads", BoxFault::SlowReads, "no progress for"},
    };
    const struct
    {
        const char* name;
        quint8 id;
    } commands[] = {{"scan list", BoxCommand::scanlist},
                    {"installation list", BoxCommand::zaehlerlistLang},
                    {"types", BoxCommand::statusZaehler},
                    {"manufacturers", BoxCommand::statusHersteller}};
    for (const auto& f : faults) {
        for (const auto& c : commands) {
            QTest::addRow("%s, %s", f.name, c.name) << f.fault << int(c.id) << f.logged;
        }
    }
}

void BoxFaultsTest::faultEndsCommandAndKeepsLists()
{
    QFETCH(BoxFault, fault);
    QFETCH(int, command);
    QFETCH(QString, logged);

    BoxLinkFixture link(faultTiming());
    QVERIFY(link.connect());
    for (quint8 id : {BoxCommand::scanlist, BoxCommand::zaehlerlistLang, BoxCommand::statusZaehler,
                      BoxCommand::statusHersteller}) {
        QVERIFY(link.run(id));
    }
    const ListSnapshot before(link.state());

    link.central().setFault(fault);
    // Slower than the silence limit, no slower than needed: the fixture waits for the read.
    link.central().setSlowReadDelay(faultTiming().silenceLimit + 500ms);
    LogCapture log;
    QCOMPARE(link.run(static_cast<quint8>(command)), std::nullopt);
    QVERIFY2(log.count(logged) > 0, qPrintable(log.lines().join('\n')));
    QVERIFY(ListSnapshot(link.state()) == before);
}

void BoxFaultsTest::disconnectMidAnswerStopsAfterThreeRuns()
{
    BoxLinkFixture link;
    QVERIFY(link.connect());
    link.central().setFault(BoxFault::DisconnectMidAnswer);
    LogCapture log;
    QCOMPARE(link.run(BoxCommand::scanlist), std::nullopt);
    QCOMPARE(link.central().deviceState(SimulatedBoxCentral::boxId),
             BleCentral::DeviceState::Disconnected);
    // The first run loses the link, the next two find it gone; then the command gives up.
    QCOMPARE(log.count("device disconnected"), 1);
    QCOMPARE(log.count("device not connected"), 2);
    QCOMPARE(log.count("3 read runs failed in a row"), 1);
}

void BoxFaultsTest::linkWorksAgainOnceFaultIsGone()
{
    BoxLinkFixture link(faultTiming());
    QVERIFY(link.connect());
    link.central().setFault(BoxFault::EndlessEndMark);
    QCOMPARE(link.run(BoxCommand::scanlist), std::nullopt);
    link.central().setFault(BoxFault::None);
    QVERIFY(link.run(BoxCommand::scanlist));
    QVERIFY(link.state().scanZaehlerBoxList);
}

QTEST_GUILESS_MAIN(BoxFaultsTest)
#include "tst_box_faults.moc"
