/*
 * Tests the device screen's installation list and the box's full device list. Each montage test
 * fills box.hinweis with ZaehlerBoxModel entries through updateMontageList. Only after that does
 * it build a MontageListState, which exposes the rows as a ZaehlerMontageModel that the test reads
 * back through its roles. Taps (toggle, submitHint) go through the fixture's protocol, so those
 * tests connect the box first and then wait for the recorded commands and their input strings. The
 * last test uses ZaehlerFullModel on its own, with no fixture.
 */
#include "BoxScreenFixture.h"
#include "box/BoxConstants.h"
#include "views/box/bloc/MontageListState.h"
#include "views/box/bloc/SortNewSavedScan.h"
#include "views/box/model/ZaehlerFullModel.h"
#include "views/box/model/ZaehlerMontageModel.h"

#include <QTest>

namespace {

// Builds one list entry with only nr, typ and saved set, so rssi, hersteller, hinweis and wert
// keep whatever ZaehlerBoxModel gives them by default. Tests that need another code pass it, as
// "00" for the waiting meters below.
ZaehlerBoxPtr meter(const QString& nr, bool saved, const QString& typ = QStringLiteral("01"))
{
    auto entry = std::make_shared<ZaehlerBoxModel>();
    entry->nr = nr;
    entry->typ = typ;
    entry->saved = saved;
    return entry;
}

// Reads NrRole for every row in display order, so the expected lists check the order the model
// presents, not the order of the list handed in.
QStringList rowNumbers(MontageListState& montage)
{
    QStringList numbers;
    for (int row = 0; row < montage.rows()->rowCount(); ++row) {
        numbers << montage.rows()->index(row).data(ZaehlerMontageModel::NrRole).toString();
    }
    return numbers;
}

} // namespace

// The installation list and the box's device list as the device screen shows them.
class BoxMontageTest : public QObject
{
    Q_OBJECT
private slots:
    void waitingFirstThenInstalledThenFound();
    void rowShowsSignalAndManufacturer_data();
    void rowShowsSignalAndManufacturer();
    void tapsSendWholeInstallationList();
    void hintGoesToBox();
    void deviceListFillsGaps_data();
    void deviceListFillsGaps();
};

void BoxMontageTest::waitingFirstThenInstalledThenFound()
{
    BoxScreenFixture box;
    // Entries with typ "00" are the waiting ones, and the expected order below puts them first.
    const QString waiting = QStringLiteral("00");
    auto list = std::make_shared<ZaehlerBoxList>(
        ZaehlerBoxList{meter("8", false), meter("3", true), meter("2", true, waiting),
                       meter("5", false), meter("9", true, waiting), meter("6", true),
                       meter("1", false), meter("7", true, waiting), meter("4", true)});
    // The list is in box.hinweis before MontageListState is built, and nothing is pushed
    // afterwards, so the rows come from what the state finds when it is constructed.
    box.hinweis.updateMontageList(list);
    MontageListState montage(box.services(), BoxScreenFixture::boxId());
    // Traced from the input: the three typ "00" meters 2, 9, 7 come first as 9, 7, 2. The saved
    // typ "01" meters 3, 6, 4 follow as 3, 4, 6. The unsaved meters 8, 5, 1 end the list in their
    // given order.
    QCOMPARE(rowNumbers(montage), QStringList({"9", "7", "2", "3", "4", "6", "8", "5", "1"}));
    const ZaehlerMontageModel& model = *montage.rows();
    // The holder's own list is the one ordered.
    QCOMPARE(list->front()->nr, QStringLiteral("1"));
    // Row 0 is a waiting meter, row 3 the first installed one and row 8 the last found one, so
    // each of the three groups gets a colour check. Only the found row's text colour is checked as
    // well.
    QCOMPARE(model.index(0).data(ZaehlerMontageModel::RowColorRole).value<QColor>(),
             QColor::fromRgba(0xFFFFF59Du));
    QCOMPARE(model.index(3).data(ZaehlerMontageModel::RowColorRole).value<QColor>(),
             QColor::fromRgba(0xFFC8E6C9u));
    QCOMPARE(model.index(8).data(ZaehlerMontageModel::RowColorRole).value<QColor>(),
             QColor::fromRgba(0xFF424242u));
    QCOMPARE(model.index(8).data(ZaehlerMontageModel::TextColorRole).value<QColor>(),
             QColor(Qt::white));
}

// Each row gives a signal and a manufacturer, and the icon file name, signal text and manufacturer
// suffix the row must show. 110 and 111 sit on either side of the strong/weak boundary, while an
// unset rssi and 127 both show no connection and an empty level.
void BoxMontageTest::rowShowsSignalAndManufacturer_data()
{
    QTest::addColumn<std::optional<qint64>>("rssi");
    QTest::addColumn<std::optional<QString>>("hersteller");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("shownHersteller");
    QTest::newRow("110: strong") << std::optional<qint64>(110) << std::optional<QString>("Qundis")
                                 << "high_connection.png"
                                 << "110"
                                 << " (Qundis)";
    // A manufacturer of "@@@" is expected to show nothing, the same as a missing one.
    QTest::newRow("111: weak") << std::optional<qint64>(111) << std::optional<QString>("@@@")
                               << "low_connection.png"
                               << "111"
                               << "";
    QTest::newRow("none") << std::optional<qint64>() << std::optional<QString>()
                          << "no_connection.png"
                          << ""
                          << "";
    // The radio's "not available", and a meter added by hand (no manufacturer yet).
    QTest::newRow("127: not available")
        << std::optional<qint64>(127) << std::optional<QString>("") << "no_connection.png"
        << ""
        << "";
}

void BoxMontageTest::rowShowsSignalAndManufacturer()
{
    QFETCH(std::optional<qint64>, rssi);
    QFETCH(std::optional<QString>, hersteller);
    QFETCH(QString, image);
    QFETCH(QString, level);
    QFETCH(QString, shownHersteller);
    BoxScreenFixture box;
    // Typ "02" is expected to come back through TypRole as "KWZ".
    auto entry = meter("12345678", false, QStringLiteral("02"));
    entry->rssi = rssi;
    entry->hersteller = hersteller;
    box.hinweis.updateMontageList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{entry}));
    MontageListState montage(box.services(), BoxScreenFixture::boxId());
    const QModelIndex row = montage.rows()->index(0);
    // Only the file name is checked, so the icon's folder prefix can change without breaking the
    // test.
    QVERIFY(row.data(ZaehlerMontageModel::RssiImageRole).toString().endsWith("/" + image));
    QCOMPARE(row.data(ZaehlerMontageModel::RssiRole).toString(), level);
    QCOMPARE(row.data(ZaehlerMontageModel::TypRole).toString(), QStringLiteral("KWZ"));
    QCOMPARE(row.data(ZaehlerMontageModel::HerstellerRole).toString(), shownHersteller);
}

void BoxMontageTest::tapsSendWholeInstallationList()
{
    BoxScreenFixture box;
    // Connecting first gives the protocol a box to send the commands to, which the test then waits
    // for.
    QVERIFY(box.connectBox());
    auto installed = meter("33333333", true);
    auto found = meter("11111111", false);
    auto alsoFound = meter("22222222", false);
    // The combined list holds all three meters, and only installed is saved at the start.
    box.protocol.state().combinedZaehlerBoxList =
        std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{found, alsoFound, installed});
    // A search on the device screen narrows the list to one meter.
    box.hinweis.updateMontageList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{found}));
    MontageListState montage(box.services(), BoxScreenFixture::boxId());

    // Toggling row 0 flips saved on the found object itself. That same object is also in the
    // combined list, so the command built next sees the change.
    montage.toggle(0);
    QVERIFY(found->saved);
    // The row shows the mark before the box has it.
    QVERIFY(montage.rows()->index(0).data(ZaehlerMontageModel::SavedRole).toBool());
    QVERIFY(box.protocol.state().isLoading);
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerlistSetzen}));
    // The input holds every saved meter of the combined list in that list's order: found (now
    // saved) and installed, even though installed is not on the narrowed screen list. alsoFound is
    // left out because it is unsaved.
    QCOMPARE(box.lastInput(), QStringLiteral("11111111,33333333"));
    // QTRY_VERIFY polls until the reply clears isLoading.
    QTRY_VERIFY(!box.protocol.state().isLoading);
    // A mark never holds the dashboard's poll back.
    QVERIFY(!box.requestRunning.requestRunning());

    // Forgetting the recorded commands makes the next wait match only what the second tap sends.
    box.clearCommands();
    montage.toggle(0);
    QVERIFY(!found->saved);
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerLoesen}));
    // Unmarking sends zaehlerLoesen with just the one number rather than the whole list.
    QCOMPARE(box.lastInput(), QStringLiteral("11111111"));
}

void BoxMontageTest::hintGoesToBox()
{
    BoxScreenFixture box;
    // The simulated box holds meter 33333333 from the start.
    box.setMeters({{"33333333", "Qundis", "01", -60, {}, {}, {}}}, {"33333333"});
    QVERIFY(box.connectBox());
    // shown and combinedEntry are two separate objects with the same number, so the later checks
    // show the hint reaches the combined list by number, not through a shared object.
    auto shown = meter("33333333", true);
    auto combinedEntry = meter("33333333", true);
    box.protocol.state().combinedZaehlerBoxList =
        std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{combinedEntry});
    box.hinweis.updateMontageList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{shown}));
    MontageListState montage(box.services(), BoxScreenFixture::boxId());

    // The row's hint is checked straight after the call, before waiting for the command.
    montage.submitHint(0, QStringLiteral("Keller links"));
    QCOMPARE(montage.rows()->index(0).data(ZaehlerMontageModel::HinweisRole).toString(),
             QStringLiteral("Keller links"));
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerHinweis}));
    // The input is the number, a comma, then the hint text.
    QCOMPARE(box.lastInput(), QStringLiteral("33333333,Keller links"));
    QCOMPARE(combinedEntry->hinweis, std::optional<QString>("Keller links"));
    // The fixture's central box ends up with the hint stored under that number.
    QCOMPARE(box.central.box().hintOf("33333333"), std::optional<QString>("Keller links"));
}

void BoxMontageTest::deviceListFillsGaps_data()
{
    // reported decides whether manufacturer, hint and value are set, and typ picks the type text.
    QTest::addColumn<bool>("reported");
    QTest::addColumn<std::optional<qint64>>("rssi");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QStringList>("texts"); // manufacturer, hint, signal, value, type
    // Typ "10" is expected to show as "WMZ (KWh)" and rssi -70 as "Signalpegel: -70 dbm".
    QTest::newRow("all reported") << true << std::optional<qint64>(-70) << "10"
                                  << QStringList{"Hersteller : Techem", "Keller",
                                                 "Signalpegel: -70 dbm", "Wert: 12.0", "WMZ (KWh)"};
    // With nothing set, every field except the type falls back to "---" and keeps its label.
    QTest::newRow("nothing reported")
        << false << std::optional<qint64>() << "10"
        << QStringList{"Hersteller : ---", "---", "Signalpegel: ---", "Wert: ---", "WMZ (KWh)"};
    // 127 is the radio's "not available"; a code without a long name shows as it is.
    QTest::newRow("signal not available, type without a name")
        << true << std::optional<qint64>(127) << "04"
        << QStringList{"Hersteller : Techem", "Keller", "Signalpegel: ---", "Wert: 12.0", "04"};
}

void BoxMontageTest::deviceListFillsGaps()
{
    QFETCH(bool, reported);
    QFETCH(std::optional<qint64>, rssi);
    QFETCH(QString, typ);
    QFETCH(QStringList, texts);
    auto entry = meter("12345678", true, typ);
    entry->rssi = rssi;
    if (reported) {
        entry->hersteller = QStringLiteral("Techem");
        entry->hinweis = QStringLiteral("Keller");
        entry->wert = 12.0;
    }
    // setList is all ZaehlerFullModel needs here to serve rows.
    ZaehlerFullModel model;
    model.setList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{entry}));
    const QModelIndex row = model.index(0);
    QCOMPARE(QStringList({row.data(ZaehlerFullModel::HerstellerRole).toString(),
                          row.data(ZaehlerFullModel::HinweisRole).toString(),
                          row.data(ZaehlerFullModel::SignalRole).toString(),
                          row.data(ZaehlerFullModel::WertRole).toString(),
                          row.data(ZaehlerFullModel::TypRole).toString()}),
             texts);
}

QTEST_MAIN(BoxMontageTest)
#include "tst_box_montage.moc"
