/*
 * Drives a device screen (BleDeviceState) against the fixture's simulated box, then checks which
 * commands reach the box and which messages the user sees. Most tests start through openLoaded. It
 * connects the box, builds the screen, waits for the scan list and long list commands, and resets
 * the fixture's record of new commands, so later waits and staysQuiet checks see only what the
 * test causes. Rows are read through shownNumbers, which sorts them, so the model's row order
 * never matters. The fixture's command log, last input and message texts are what every test
 * observes.
 */
#include "BoxScreenFixture.h"
#include "box/BoxConstants.h"
#include "box/BoxFailureTexts.h"
#include "platform/barcode/BarcodeScanner.h"
#include "views/box/bloc/BleDeviceState.h"
#include "views/box/bloc/MontageListState.h"
#include "views/box/model/ZaehlerMontageModel.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Answers the code it was given, as a camera would after a scan.
class FakeScanner : public BarcodeScanner
{
public:
    // The value scan hands back; left empty, the screen receives no code, which
    // scannerAskedForMeterCodes expects to be treated as a cancel.
    std::optional<QString> code;
    // Records the options the screen asked for, so a test can check them after the scan.
    Request lastRequest;

    // Completes without suspending: it stores the request and returns the preset code at once.
    QCoro::Task<std::optional<QString>> scan(Request request) override
    {
        lastRequest = request;
        co_return code;
    }
};

// Four meters that differ only in number; the first two both contain "123", which
// numberFieldNarrowsList relies on, and the last two are the ones installedAtStart marks as
// installed.
QList<BoxMeter> metersInReach()
{
    QList<BoxMeter> meters;
    for (const QString nr : {"11230000", "22123000", "33333333", "44444444"}) {
        meters.append({nr, QStringLiteral("Qundis"), QStringLiteral("01"), -60, {}, {}, {}});
    }
    return meters;
}

// Two of the four in reach, so after loading, the full list has two rows while the montage rows
// show all four.
const QStringList installedAtStart{"33333333", "44444444"};

// A second box with meters of its own, none of them known to the first.
const QString secondBoxId = QStringLiteral("5A:E1:0B:20:52:D7");
const QString secondBoxName = QStringLiteral("Zelvora.Box 2052");
const QStringList secondInReach{"55555555", "66666666", "77777777"};
// Three numbers in reach, one installed: a screen for this box must show exactly three rows and a
// full list of one.
const QStringList secondInstalled{"55555555"};

// Same shape as metersInReach but with a different maker, type and level, so no entry can be
// mistaken for one of the first box.
QList<BoxMeter> secondMetersInReach()
{
    QList<BoxMeter> meters;
    for (const QString& nr : secondInReach) {
        meters.append({nr, QStringLiteral("Techem"), QStringLiteral("02"), 70, {}, {}, {}});
    }
    return meters;
}

// The scanner's text for a code that gives no meter number.
QString compareByEye(const QString& code)
{
    // Built from the scanned code itself, so each data row expects a message carrying its own
    // code.
    return QStringLiteral("Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan ") + code +
           QStringLiteral(" übereinstimmt.");
}

} // namespace

// The device screen: when it asks the box, the number field, adding meters by hand or scan.
class BoxDeviceScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void opensWithBoxListsOnce();
    void secondBoxStartsEmptyAndGetsOnlyItsOwnNumbers();
    void numberFieldNarrowsList();
    void addingNumberInstallsIt();
    void scannedCodes_data();
    void scannedCodes();
    void scannerAskedForMeterCodes();
    void damagedListAnswerKeepsListAndTellsUser();
    void closingSendsNoQueuedCommand_data();
    void closingSendsNoQueuedCommand();

private:
    // A connected box, and a device screen that has its lists.
    std::unique_ptr<BleDeviceState> openLoaded(BoxScreenFixture& box);
    // Static: it reads only the screen passed in.
    static QStringList shownNumbers(BleDeviceState& screen);
};

// Returns null if the box fails to connect or the two opening commands never arrive, so every
// caller QVERIFYs the result before using it.
std::unique_ptr<BleDeviceState> BoxDeviceScreenTest::openLoaded(BoxScreenFixture& box)
{
    // Meters are set before connecting so the box's first answers already carry them.
    box.setMeters(metersInReach(), installedAtStart);
    if (!box.connectBox()) {
        return nullptr;
    }
    // Constructing the screen is enough to make it ask the box, as the wait below shows.
    auto screen = std::make_unique<BleDeviceState>(box.services(), BoxScreenFixture::boxId(),
                                                   SimulatedBoxCentral::boxName);
    if (!box.waitForCommands({BoxCommand::scanlist, BoxCommand::zaehlerlistLang})) {
        return nullptr;
    }
    // Resets only what counts as new: commands() still reports the two opening commands
    // afterwards, as numberFieldNarrowsList and the second-box test expect.
    box.clearCommands();
    return screen;
}

// With a search text set, only the filtered rows are returned.
QStringList BoxDeviceScreenTest::shownNumbers(BleDeviceState& screen)
{
    QStringList numbers;
    const ZaehlerMontageModel* rows = screen.montage()->rows();
    for (int row = 0; row < rows->rowCount(); ++row) {
        numbers << rows->index(row).data(ZaehlerMontageModel::NrRole).toString();
    }
    numbers.sort();
    return numbers;
}

// A second screen for the same box, made after the first is destroyed, is not loading, already
// shows all four numbers and sends nothing, so the lists are fetched once per box rather than once
// per screen.
void BoxDeviceScreenTest::opensWithBoxListsOnce()
{
    BoxScreenFixture box;
    box.setMeters(metersInReach(), installedAtStart);
    QVERIFY(box.connectBox());
    auto first = std::make_unique<BleDeviceState>(box.services(), BoxScreenFixture::boxId(),
                                                  SimulatedBoxCentral::boxName);
    // True right after construction, before the box has answered.
    QVERIFY(first->loading());
    QVERIFY(box.waitForCommands({BoxCommand::scanlist, BoxCommand::zaehlerlistLang}));
    QTRY_VERIFY(!first->loading());
    QCOMPARE(shownNumbers(*first), QStringList({"11230000", "22123000", "33333333", "44444444"}));
    QVERIFY(first->fullListReady());
    // Only the two installed numbers are in the full list, while the rows show all four in reach.
    QCOMPARE(first->fullList()->rowCount(), 2);
    first.reset();

    box.clearCommands();
    BleDeviceState second(box.services(), BoxScreenFixture::boxId(), SimulatedBoxCentral::boxName);
    QVERIFY(!second.loading());
    QCOMPARE(shownNumbers(second).size(), 4);
    QVERIFY(box.staysQuiet());
}

// The first box is opened, its screen dropped and the box disconnected; a screen for the second
// box must then load afresh and show only that box's numbers, not the first box's lists.
void BoxDeviceScreenTest::secondBoxStartsEmptyAndGetsOnlyItsOwnNumbers()
{
    BoxScreenFixture box;
    box.central.addBox(secondBoxId, secondBoxName, -70);
    box.central.box(secondBoxId).setMeters(secondMetersInReach(), secondInstalled);
    auto first = openLoaded(box);
    QVERIFY(first);
    QTRY_VERIFY(!first->loading());
    first.reset();
    QVERIFY(QCoro::waitFor(box.central.disconnectDevice(BoxScreenFixture::boxId())).ok());

    QVERIFY(box.connectBox(secondBoxId));
    BleDeviceState second(box.servicesOf(secondBoxId), secondBoxId, secondBoxName);
    QVERIFY(second.loading());
    QTRY_VERIFY(!second.loading());
    QCOMPARE(shownNumbers(second), secondInReach);
    QCOMPARE(second.fullList()->rowCount(), 1);

    // A tap, a hint and a typed number: each goes to the second box with its numbers alone.
    MontageListState* montage = second.montage();
    int row = 0;
    // Searches for the row of 66666666; the QVERIFY inside fails the test rather than reading past
    // the last row.
    while (montage->rows()->index(row).data(ZaehlerMontageModel::NrRole) != "66666666") {
        QVERIFY(++row < montage->rows()->rowCount());
    }
    QList<int> expected{BoxCommand::scanlist, BoxCommand::zaehlerlistLang};
    // Each call appends the expected command and waits until the second box's link has logged
    // exactly that sequence with the radio idle, so each step starts only after the previous
    // command finished.
    const auto arrived = [&](quint8 commandId) {
        expected.append(commandId);
        return QTest::qWaitFor([&] {
            return box.central.link(secondBoxId).commands() == expected &&
                   box.central.radioOperations() == 0;
        });
    };
    // Tapping an uninstalled row installs it with a zaehlerlistSetzen command.
    montage->toggle(row);
    QVERIFY(arrived(BoxCommand::zaehlerlistSetzen));
    montage->submitHint(row, QStringLiteral("Keller"));
    QVERIFY(arrived(BoxCommand::zaehlerHinweis));
    // A typed eight-digit number that is not in reach is added through the same command.
    second.searchZaehler(QStringLiteral("88888888"));
    second.addEntry();
    QVERIFY(arrived(BoxCommand::zaehlerlistSetzen));
    const QStringList ownNumbers = secondInReach + QStringList{"88888888"};
    for (const BoxScreenFixture::Request& request : box.requestsTo(secondBoxId)) {
        // For a hint request, only the text before the first comma is taken as a number; other
        // requests are split on commas, skipping empty fields.
        const QStringList numbers = request.commandId == BoxCommand::zaehlerHinweis
                                        ? QStringList{request.input.section(',', 0, 0)}
                                        : request.input.split(',', Qt::SkipEmptyParts);
        for (const QString& number : numbers) {
            QVERIFY2(ownNumbers.contains(number), qPrintable(request.input));
        }
    }
    QStringList installed = box.central.box(secondBoxId).installedNumbers();
    installed.sort();
    // The one installed at the start, the tapped 66666666 and the typed 88888888.
    QCOMPARE(installed, QStringList({"55555555", "66666666", "88888888"}));
    QCOMPARE(box.central.box(secondBoxId).hintOf("66666666"), std::optional<QString>("Keller"));
    // The first box heard nothing after its own lists.
    QCOMPARE(box.commands(), QList<int>({BoxCommand::scanlist, BoxCommand::zaehlerlistLang}));
    // Compared unsorted: the first box keeps its numbers in their start order.
    QCOMPARE(box.central.box().installedNumbers(), installedAtStart);
}

void BoxDeviceScreenTest::numberFieldNarrowsList()
{
    BoxScreenFixture box;
    const auto screen = openLoaded(box);
    QVERIFY(screen);
    // "123" keeps 11230000 and 22123000; canAdd is false with matches shown and only three
    // characters typed.
    screen->searchZaehler(QStringLiteral("123"));
    QCOMPARE(shownNumbers(*screen), QStringList({"11230000", "22123000"}));
    QVERIFY(!screen->canAdd());
    screen->searchZaehler(QString());
    QCOMPARE(shownNumbers(*screen).size(), 4);
    // Filtering is local: nothing beyond the two opening commands was sent.
    QVERIFY(box.commands().size() == 2);
}

void BoxDeviceScreenTest::addingNumberInstallsIt()
{
    BoxScreenFixture box;
    const auto screen = openLoaded(box);
    QVERIFY(screen);
    // Seven digits with no match still cannot be added; eight digits in the next step can.
    screen->searchZaehler(QStringLiteral("1234567"));
    QVERIFY(screen->montageListEmpty());
    QVERIFY(!screen->canAdd());
    screen->searchZaehler(QStringLiteral("12345678"));
    QVERIFY(screen->canAdd());
    screen->addEntry();
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerlistSetzen}));
    // Every installed number, the new one last.
    QStringList numbers = box.lastInput().split(QLatin1Char(','));
    QCOMPARE(numbers.takeLast(), QStringLiteral("12345678"));
    numbers.sort();
    QCOMPARE(numbers, installedAtStart);
    QCOMPARE(box.messageTexts(), QStringList({" Zähler 12345678 hinzugefügt!"}));
    // The entry field is emptied after a successful add.
    QCOMPARE(screen->entryText(), QString());
    QVERIFY(shownNumbers(*screen).contains("12345678"));

    box.clearCommands();
    box.messages.clear();
    // Adding the same number again is refused with a message, and nothing is sent.
    screen->searchZaehler(QStringLiteral("12345678"));
    screen->addEntry();
    QCOMPARE(box.messageTexts(),
             QStringList({"Zähler 12345678 befindet sich bereits in der Liste!"}));
    QVERIFY(box.staysQuiet());
}

void BoxDeviceScreenTest::scannedCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("added");
    QTest::newRow("eight characters: the number") << "87654322"
                                                  << " Zähler 87654322 hinzugefügt!"
                                                  << "87654322";
    // 0123456789 loses its leading zero and last character, leaving 12345678.
    QTest::newRow("ten, leading 0: Qundis, zeros and last character dropped")
        << "0123456789"
        << "Qundis Zähler 12345678 hinzugefügt!"
        << "12345678";
    // With '+' in ninth place, the first eight characters are kept.
    QTest::newRow("'+' ninth: Qundis, the first eight") << "12345678+ABC"
                                                        << "Qundis Zähler 12345678 hinzugefügt!"
                                                        << "12345678";
    // Characters 7 to 14 of ABCDEF87654321… are 87654321.
    QTest::newRow("over thirty: Techem, characters 7 to 14")
        << "ABCDEF87654321XXXXXXXXXXXXXXXXX"
        << "Techem Zähler 87654321 hinzugefügt!"
        << "87654321";
    // The code -1 is treated as a cancel: it gets the cancel message and adds nothing.
    QTest::newRow("cancelled") << "-1"
                               << "Zähler scannen abgebrochen."
                               << "";
    // Codes that yield no eight-character meter number get the compare-by-eye message with the
    // code in it, and nothing is sent.
    QTest::newRow("seven digits: compare by eye") << "4012345" << compareByEye("4012345") << "";
    // Only ever one meter number: on the box's comma-separated list this would be three.
    QTest::newRow("eight characters, three numbers")
        << "11,22,33" << compareByEye("11,22,33") << "";
    QTest::newRow("eight letters") << "ABCDEFGH" << compareByEye("ABCDEFGH") << "";
    QTest::newRow("nine characters: compare by eye")
        << "123456789" << compareByEye("123456789") << "";
    // A manufacturer's rule must leave a meter number too.
    QTest::newRow("Qundis rule leaving seven digits")
        << "0012345678" << compareByEye("0012345678") << "";
    QTest::newRow("Qundis rule leaving a comma")
        << "1234,678+ABC" << compareByEye("1234,678+ABC") << "";
    const QString url = QStringLiteral("https://zelvora.example/z?nr=40123456");
    QTest::newRow("a web address") << url << compareByEye(url) << "";
}

void BoxDeviceScreenTest::scannedCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, added);
    BoxScreenFixture box;
    const auto screen = openLoaded(box);
    QVERIFY(screen);
    screen->takeScannedCode(code);
    // The message is there right after the call, with no wait; only the command goes out later and
    // is waited for.
    QCOMPARE(box.messageTexts(), QStringList({message}));
    if (added.isEmpty()) {
        QVERIFY(box.staysQuiet());
        return;
    }
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerlistSetzen}));
    // The added number must be the last field of the set-list input, after the installed ones.
    QVERIFY(box.lastInput().endsWith(QLatin1Char(',') + added));
}

void BoxDeviceScreenTest::scannerAskedForMeterCodes()
{
    BoxScreenFixture box;
    FakeScanner scanner;
    auto services = box.services();
    // Only this copy of the services gets the scanner; the desktop screen below uses the plain
    // services.
    services.scanner = &scanner;
    box.setMeters(metersInReach(), installedAtStart);
    QVERIFY(box.connectBox());
    BleDeviceState screen(services, BoxScreenFixture::boxId(), SimulatedBoxCentral::boxName);
    QVERIFY(box.waitForCommands({BoxCommand::scanlist, BoxCommand::zaehlerlistLang}));

    // Nothing scanned counts as a cancel.
    screen.scanBarcode();
    QTRY_COMPARE(box.messageTexts(), QStringList({"Zähler scannen abgebrochen."}));
    // The screen's request sets a cancel label, a scan-line colour and a torch switch, and does
    // not restrict the scan to QR codes.
    QCOMPARE(scanner.lastRequest.cancelLabel, QStringLiteral("Abbrechen"));
    QCOMPARE(scanner.lastRequest.scanLineColor, QStringLiteral("#f9b816"));
    QVERIFY(scanner.lastRequest.torchSwitch);
    QVERIFY(!scanner.lastRequest.qrCodeOnly);

    // Without a scanner (the desktop) the button does nothing.
    box.messages.clear();
    BleDeviceState desktop(box.services(), BoxScreenFixture::boxId(), SimulatedBoxCentral::boxName);
    desktop.scanBarcode();
    QVERIFY(box.staysQuiet());
    QVERIFY(box.messageTexts().isEmpty());
}

void BoxDeviceScreenTest::damagedListAnswerKeepsListAndTellsUser()
{
    BoxScreenFixture box;
    const auto screen = openLoaded(box);
    QVERIFY(screen);
    QTRY_VERIFY(!screen->loading());
    const QStringList shown = shownNumbers(*screen);
    // The box cuts its answer inside a meter number.
    box.central.setFault(BoxFault::InvalidJson);
    screen->refreshFullList();
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerlistLang}));
    QTRY_VERIFY(!screen->loading());
    // A single damaged-answer message; the rows and the full list keep what they held before.
    QCOMPARE(box.messageTexts(), QStringList({BoxFailureTexts::damaged()}));
    QCOMPARE(shownNumbers(*screen), shown);
    QCOMPARE(screen->fullList()->rowCount(), installedAtStart.size());
}

void BoxDeviceScreenTest::closingSendsNoQueuedCommand_data()
{
    QTest::addColumn<bool>("firstOnRadio");
    QTest::newRow("closed before the first is written") << false;
    QTest::newRow("closed while the box answers the first") << true;
}

void BoxDeviceScreenTest::closingSendsNoQueuedCommand()
{
    QFETCH(bool, firstOnRadio);
    BoxScreenFixture box;
    auto screen = openLoaded(box);
    QVERIFY(screen);
    QTRY_VERIFY(!screen->loading());
    // Slows the simulated radio so the queued commands are still waiting when the screen closes.
    box.central.setLatency(50ms, 5ms);
    MontageListState* montage = screen->montage();
    montage->toggle(0);
    montage->toggle(1);
    montage->submitHint(2, QStringLiteral("Keller"));
    // Two toggles and a hint make three commands held by the montage list.
    QCOMPARE(montage->pendingCommands(), 3);
    if (firstOnRadio) {
        QVERIFY(QTest::qWaitFor([&] { return !box.newCommands().isEmpty(); }));
    }

    // Snapshot of what was written before the close, empty in the first data row.
    const QList<int> onRadio = box.newCommands();
    screen.reset();
    QVERIFY(box.staysQuiet());
    if (!firstOnRadio) {
        QCOMPARE(box.newCommands(), QList<int>());
    } else {
        // The command under way at the close may still reach the box (the protocol holds it
        // already); none queued behind it does, so the hint never goes out.
        QCOMPARE(box.newCommands().mid(0, onRadio.size()), onRadio);
        // After the close, at most the one command in flight can still appear.
        QVERIFY(box.newCommands().size() <= onRadio.size() + 1);
        QVERIFY(!box.newCommands().contains(BoxCommand::zaehlerHinweis));
    }
    // Nothing is left holding the box's characteristic: the next screen's command goes through.
    QTRY_COMPARE(box.central.radioOperations(), 0);
    box.central.setLatency(0ms, 0ms);
    box.clearCommands();
    // Once the radio is idle, a fresh screen's refresh must reach the box, which shows the closed
    // screen left no queued work in the way.
    BleDeviceState next(box.services(), BoxScreenFixture::boxId(), SimulatedBoxCentral::boxName);
    next.refreshFullList();
    QVERIFY(box.waitForCommands({BoxCommand::zaehlerlistLang}));
}

QTEST_MAIN(BoxDeviceScreenTest)
#include "tst_box_device_screen.moc"
