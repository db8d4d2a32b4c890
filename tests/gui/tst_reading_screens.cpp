/*
 * GUI tests for the road from a flat's meters to the reading screen: saving, deleting by swipe,
 * the value field's input filter, the date picker, paging between meters, offline queueing and the
 * take-over button. Each case clears settings and the app data directory, then gets a new harness;
 * `cleanup` destroys it. Tests drive the window by object name and check three things: the
 * harness's `messages`, the lists' model columns, and the readings held by the fake service,
 * looked up by `readingOn`. Faults are set on the service, and connectivity is switched through
 * the harness, to simulate refusals, other accounts and going offline.
 */
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "core/service/FakeConnectivity.h"
#include "fixtures/DemoAccounts.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
using Kind = Messenger::Kind;
using DemoAccounts::Account;

// The demo meter and its flat in property 1001, as strings for object names and service lookups.
const QString meter = QString::fromLatin1(DemoAccounts::meterOf1001);
const QString flat = QString::fromLatin1(DemoAccounts::flatOf1001);
// Expected message texts, compared exactly against the harness's recorded messages, so they must
// match the app's wording character for character.
const QString offlineQueued =
    QStringLiteral("Übermittlung wurde offline gespeichert und wird automatisch durchgeführt "
                   "sobald Ihre Verbindung stabil ist");
const QString allSent = QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!");
const QString takenOver = QStringLiteral("Ablesewerte erfolgreich übernommen");
const QString takeOverOffline =
    QStringLiteral("Prüfen Sie Ihre Internetverbindung under versuchen Sie es erneut.");

QString today()
{
    // Dates are compared as dd.MM.yyyy strings: in list columns, in row object names such as
    // "readingRow_" plus the date, and against the service's "date" field.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString text(const QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}
} // namespace

class ReadingScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wholeRoadMarksMeterFlatAndProperty();
    void offlineSaveIsQueuedAndResent_data();
    void offlineSaveIsQueuedAndResent();
    void deleteBySwipe_data();
    void deleteBySwipe();
    void tenantCannotDeleteOrTakeOver();
    void valueFieldFilters_data();
    void valueFieldFilters();
    void commaValueIsSentAsNumber();
    void pagingClearsEntryAndKeepsDate();
    void pickerOpensAtDateOrBis_data();
    void pickerOpensAtDateOrBis();
    void choosingSameDateChangesNothing();
    void takeOverNoticeUntilSwitchedOff();
    void takeOverOfflineSendsNothing();

private:
    bool logIn(const Account& account);
    // The reader's road to the demo meter's reading screen, its readings loaded.
    bool openDemoMeter();
    // The meter whose readings the reading screen asked for last.
    QString shownMeter() const;
    bool save(const QString& value);
    bool saveAndReload(const QString& value, const QString& shown);
    bool rowRead(const QString& rowName) const
    {
        const QQuickItem* row = m_gui->item(rowName);
        // A row that does not exist counts as unread.
        return row && row->property("read").toBool();
    }
    nlohmann::ordered_json readingOn(const QString& ident, const QString& date);
    std::unique_ptr<GuiHarness> m_gui;
};

void ReadingScreensTest::init()
{
    QSettings().clear();
    // Cached lists, the offline queue and pending take-overs of an earlier case would leak in.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

void ReadingScreensTest::cleanup()
{
    // Destroys the harness after each case so no window or service outlives it into the next
    // `init`.
    m_gui.reset();
}

bool ReadingScreensTest::logIn(const Account& account)
{
    // Succeeds only once the home screen is shown, so callers can navigate from there.
    return m_gui->logIn(account.login, account.password) && m_gui->waitForItem("homeScreen");
}

bool ReadingScreensTest::openDemoMeter()
{
    // Returns false at the first step that fails.
    return logIn(DemoAccounts::reader) && m_gui->openFlat("1001", flat) && m_gui->openMeter(meter);
}

QString ReadingScreensTest::shownMeter() const
{
    const QQuickItem* screen = m_gui->item("wertScreen");
    // Reads the meter ident from the "bloc" object of the reading screen; if the screen or its
    // bloc is missing, the result is an empty string.
    const QObject* bloc = screen ? screen->property("bloc").value<QObject*>() : nullptr;
    return bloc ? bloc->property("zaehlerIdent").toString() : QString();
}

bool ReadingScreensTest::save(const QString& value)
{
    return m_gui->saveValue(value);
}

bool ReadingScreensTest::saveAndReload(const QString& value, const QString& shown)
{
    // The list is reloaded after the save: the new reading leads it.
    return save(value) && QTest::qWaitFor([&] {
               // Waits within qWaitFor's timeout until the reloaded list leads with today's row
               // showing `shown`; for example, saving "55" is expected to show "55,0". Returns
               // false if that never happens.
               return m_gui->readingsLoaded() &&
                      m_gui->column("readingList", "date").value(0) == today() &&
                      m_gui->column("readingList", "wertText").value(0) == shown;
           });
}

nlohmann::ordered_json ReadingScreensTest::readingOn(const QString& ident, const QString& date)
{
    for (const auto& reading : m_gui->service.readings(ident)) {
        // Returns the first reading with that date. A reading without a date is read as "", so it
        // never matches a real date.
        if (reading.value("date", "") == date.toStdString()) {
            return reading;
        }
    }
    // A null JSON value means "no reading on that date"; callers test it with `is_null`.
    return nullptr;
}

void ReadingScreensTest::wholeRoadMarksMeterFlatAndProperty()
{
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(m_gui->click("barItem_Ablesen"));
    QVERIFY(m_gui->click("lsRow_1001"));
    QVERIFY(m_gui->waitForItem("wohnungenScreen"));
    // The first visit only collects the flat idents, then backs out; at that point no meter has
    // been read, so the property row must not be marked.
    QTRY_VERIFY(!m_gui->column("wohnungList", "ident").isEmpty());
    const QStringList flats = m_gui->column("wohnungList", "ident");
    QVERIFY(m_gui->back("wohnungenScreen"));
    QVERIFY(!rowRead("lsRow_1001"));

    // Every meter of every flat, the demo meter's flat last; the last save of each flat
    // is checked on its card.
    QStringList order = flats;
    // Moves the demo meter's flat to the end of the order.
    order.removeAll(flat);
    order << flat;
    for (const QString& flatIdent : order) {
        QVERIFY(m_gui->click("lsRow_1001"));
        QVERIFY(m_gui->waitForItem("wohnungenScreen"));
        QVERIFY(m_gui->click("wohnungRow_" + flatIdent));
        QVERIFY(m_gui->waitForItem("zaehlerScreen"));
        QTRY_VERIFY(!m_gui->column("zaehlerList", "ident").isEmpty());
        const QStringList meters = m_gui->column("zaehlerList", "ident");
        // Opens the first meter, then pages with "nextMeter" through every meter of the flat,
        // saving one value on each and waiting until the service holds it.
        QVERIFY(m_gui->openMeter(meters.first()));
        for (int position = 0; position < meters.size(); ++position) {
            if (position > 0) {
                QVERIFY(m_gui->click("nextMeter"));
            }
            QTRY_COMPARE(shownMeter(), meters.at(position));
            QVERIFY(m_gui->waitForItem("readingList"));
            QVERIFY(save("4321,5"));
            QTRY_VERIFY(!readingOn(meters.at(position), today()).is_null());
        }
        QVERIFY(m_gui->back("wertScreen"));
        const QString card = "zaehlerCard_" + meters.last();
        QTRY_VERIFY(rowRead(card));
        QCOMPARE(text(m_gui->item(card)->findChild<QQuickItem*>("zaehlerWert")), "4321,5");
        QCOMPARE(text(m_gui->item(card)->findChild<QQuickItem*>("zaehlerDatum")), today());
        QVERIFY(m_gui->back("zaehlerScreen"));
        QTRY_VERIFY(rowRead("wohnungRow_" + flatIdent));
        QVERIFY(m_gui->back("wohnungenScreen"));
        // While the demo flat is still to do, at least one flat is unread, so the property row
        // must stay unmarked; it is only checked after the last flat.
        if (flatIdent != flat) {
            QVERIFY(!rowRead("lsRow_1001"));
        }
    }
    QTRY_VERIFY(rowRead("lsRow_1001"));
}

void ReadingScreensTest::offlineSaveIsQueuedAndResent_data()
{
    QTest::addColumn<bool>("byNotice");
    QTest::newRow("tap on the notice") << true;
    QTest::newRow("meter list shown") << false;
}

void ReadingScreensTest::offlineSaveIsQueuedAndResent()
{
    QFETCH(bool, byNotice);
    QVERIFY(openDemoMeter());
    // No offline notice before anything is queued.
    QVERIFY(!m_gui->item("savedPostsNotice"));
    m_gui->connectivity().connected = false;
    QVERIFY(save("77,5"));
    QTRY_VERIFY(m_gui->messages.contains(qMakePair(Kind::Info, offlineQueued)));
    QTRY_COMPARE(m_gui->column("readingList", "date").value(0), today());
    QCOMPARE(m_gui->column("readingList", "wertText").value(0), "77,5");
    // Offline, the list shows the value locally while the service has received nothing.
    QVERIFY(readingOn(meter, today()).is_null());

    QVERIFY(m_gui->click("barItem_Start"));
    QVERIFY(m_gui->waitForItem("savedPostsNotice"));
    QCOMPARE(text(m_gui->item("savedPostsText")), "Gespeicherte Offline Werte: 1");

    // The queue is counted from the store after a restart.
    m_gui->connectedAtLaunch = false;
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(m_gui->waitForItem("savedPostsNotice"));
    QCOMPARE(text(m_gui->item("savedPostsText")), "Gespeicherte Offline Werte: 1");

    m_gui->connectivity().connected = true;
    // Two ways of triggering the resend: tapping the notice, or opening a flat's meter list and
    // returning home.
    if (byNotice) {
        QVERIFY(m_gui->click("savedPostsNotice"));
    } else {
        QVERIFY(m_gui->openFlat("1001", flat));
        QVERIFY(m_gui->click("barItem_Start"));
    }
    QTRY_VERIFY(m_gui->messages.contains(qMakePair(Kind::Success, allSent)));
    QVERIFY(m_gui->waitForGone("savedPostsNotice"));
    // The queued "77,5" reaches the service as the number 77.5.
    QCOMPARE(readingOn(meter, today()).value("value", 0.0), 77.5);
}

void ReadingScreensTest::deleteBySwipe_data()
{
    QTest::addColumn<qreal>("swipe");
    QTest::addColumn<bool>("refused");
    // Swipe fractions: 0.8 swipes the row away at once, while 0.25 only slides it open so that the
    // delete action has to be pressed; the test separates the two at 0.5.
    QTest::newRow("swiped away, accepted") << 0.8 << false;
    QTest::newRow("slid open to Löschen, accepted") << 0.25 << false;
    QTest::newRow("swiped away, refused") << 0.8 << true;
}

void ReadingScreensTest::deleteBySwipe()
{
    QFETCH(qreal, swipe);
    QFETCH(bool, refused);
    QVERIFY(openDemoMeter());
    QVERIFY(saveAndReload("55", "55,0"));
    const QString row = "readingRow_" + today();
    if (refused) {
        // Refusing this path makes the deletion fail, so the delete request goes through it; the
        // refusal's message is what the app must show as its error.
        ServiceFault refusal{"/Verbrauch/SpeichernZaehlerwert", ServiceFault::Kind::Refuse};
        refusal.message = QStringLiteral("Löschen nicht erlaubt.");
        QVERIFY(m_gui->service.setFault(refusal));
    }
    // Clearing the messages here means that only messages caused by the deletion are checked.
    m_gui->messages.clear();

    QVERIFY(m_gui->swipeLeft(row, swipe));
    if (swipe < 0.5) {
        QVERIFY(m_gui->click("deleteAction_" + today()));
    }
    // The row leaves the list at once, but the request is only sent after the undo bar has gone;
    // this can take up to 8000 ms.
    QVERIFY(m_gui->waitForGone(row));
    // Sent once the undo bar has ended.
    QVERIFY(m_gui->waitForItem("deletionUndoBar"));
    QVERIFY(m_gui->waitForGone("deletionUndoBar", 8000));
    if (refused) {
        // The service still holds it, and so does the list again.
        QTRY_VERIFY(
            m_gui->messages.contains(qMakePair(Kind::Error, QString("Löschen nicht erlaubt."))));
        QVERIFY(!readingOn(meter, today()).is_null());
        QVERIFY(m_gui->waitForItem(row));
    } else {
        // Accepted: the service loses the reading, and the list is rebuilt from the service, with
        // other readings but none dated today.
        QTRY_VERIFY(readingOn(meter, today()).is_null());
        // The refresh after the deletion comes from the service and lacks the reading.
        QTRY_VERIFY(m_gui->readingsLoaded() && !m_gui->column("readingList", "date").isEmpty());
        QVERIFY(!m_gui->column("readingList", "date").contains(today()));
        QVERIFY(!m_gui->item(row));
    }
}

void ReadingScreensTest::tenantCannotDeleteOrTakeOver()
{
    // The demo tenant may not read; this tenant may.
    ServiceFault account{"/Login/Objekt", ServiceFault::Kind::Raw};
    // The raw body replaces the login response, so this login arrives as a tenant with reading
    // allowed.
    account.body = R"({"bSuccess": true, "sMessage": "", "Login": {"Name": "Schulz",
        "Vorname": "Petra", "IstMieter": true, "IstAbleser": false, "KannAblesen": true}})";
    QVERIFY(m_gui->service.setFault(account));
    QVERIFY(openDemoMeter());
    // Even with the button offered a tenant has no take-over area.
    m_gui->app().holders().takeOver().updateZWBtnState(true);
    QVERIFY(!m_gui->item("uebernahmeButton"));
    const QStringList dates = m_gui->column("readingList", "date");
    QVERIFY(!dates.isEmpty());
    // Clears the requests so that any request caused by the swipe would show up below.
    QVERIFY(m_gui->service.clearRequests());

    // A full swipe must reveal no delete action, leave the row and the list unchanged, and send
    // nothing.
    QVERIFY(m_gui->swipeLeft("readingRow_" + dates.first(), 0.8));
    QVERIFY(!m_gui->item("deleteAction_" + dates.first()));
    QVERIFY(m_gui->item("readingRow_" + dates.first()));
    QCOMPARE(m_gui->column("readingList", "date"), dates);
    QVERIFY(m_gui->service.requests().empty());
}

void ReadingScreensTest::valueFieldFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Filter examples: digits after the third decimal are dropped, letters are removed, a leading
    // comma is dropped, and a second comma is dropped while its digits stay, so "1,2,3" becomes
    // "1,23".
    QTest::newRow("three decimals at most") << "12,3456"
                                            << "12,345";
    QTest::newRow("a letter") << "12a"
                              << "12";
    QTest::newRow("a leading comma") << ",5"
                                     << "5";
    QTest::newRow("a second comma") << "1,2,3"
                                    << "1,23";
    QTest::newRow("only a letter") << "x"
                                   << "";
}

void ReadingScreensTest::valueFieldFilters()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(openDemoMeter());
    QVERIFY(!m_gui->item("saveButton"));
    QVERIFY(m_gui->type("valueField", typed));
    QCOMPARE(text(m_gui->item("valueField")), shown);
    // The save button exists only while the field holds something.
    QCOMPARE(m_gui->item("saveButton") != nullptr, !shown.isEmpty());
}

void ReadingScreensTest::commaValueIsSentAsNumber()
{
    QVERIFY(openDemoMeter());
    QVERIFY(save("12,5"));
    QTRY_VERIFY(!readingOn(meter, today()).is_null());
    const auto reading = readingOn(meter, today());
    // The comma value "12,5" reaches the service as the number 12.5.
    QCOMPARE(reading.value("value", 0.0), 12.5);
    // The field is emptied and the new reading leads the refreshed list.
    QCOMPARE(text(m_gui->item("valueField")), QString());
    QVERIFY(!m_gui->item("saveButton"));
    QTRY_COMPARE(m_gui->column("readingList", "wertText").value(0), "12,5");
}

void ReadingScreensTest::pagingClearsEntryAndKeepsDate()
{
    QVERIFY(logIn(DemoAccounts::reader));
    QVERIFY(m_gui->openFlat("1001", flat));
    QTRY_VERIFY(!m_gui->column("zaehlerList", "ident").isEmpty());
    const QStringList meters = m_gui->column("zaehlerList", "ident");
    const QStringList numbers = m_gui->column("zaehlerList", "zNrText");
    QVERIFY(meters.size() >= 2);
    QCOMPARE(meters.first(), meter);
    QVERIFY(m_gui->openMeter(meter));
    // Yesterday is chosen in the picker, so the test can tell whether the date survives paging.
    const QString chosen = QDate::currentDate().addDays(-1).toString("dd.MM.yyyy");
    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("pickerGrid"));
    QVERIFY(m_gui->click("day-" + chosen));
    QVERIFY(m_gui->click("datePickerOk"));
    QVERIFY(m_gui->waitForGone("pickerGrid"));
    QTRY_COMPARE(text(m_gui->item("dateFieldText")), chosen);
    QVERIFY(m_gui->type("valueField", "3"));
    QVERIFY(m_gui->item("saveButton"));

    // Paging to the next meter clears the typed value and the save button, shows the second
    // meter's number, and loads that meter's readings in the service's order.
    QVERIFY(m_gui->click("nextMeter"));
    QTRY_COMPARE(shownMeter(), meters.at(1));
    QCOMPARE(text(m_gui->item("valueField")), QString());
    QVERIFY(!m_gui->item("saveButton"));
    QCOMPARE(text(m_gui->item("infoZNr")), numbers.at(1));
    QVERIFY(m_gui->waitForItem("readingList"));
    QStringList expected;
    for (const auto& reading : m_gui->service.readings(meters.at(1))) {
        expected << QString::fromStdString(reading.value("date", ""));
    }
    QTRY_COMPARE(m_gui->column("readingList", "date"), expected);

    QVERIFY(save("8"));
    // The save after paging lands on yesterday's date, so the chosen date is kept from meter to
    // meter.
    QTRY_VERIFY(!readingOn(meters.at(1), chosen).is_null());
    QCOMPARE(text(m_gui->item("dateFieldText")), chosen);
}

void ReadingScreensTest::pickerOpensAtDateOrBis_data()
{
    QTest::addColumn<int>("currentOffset");
    QTest::addColumn<int>("initialOffset");
    // The picker opens at the current date when it lies between Von (60 days back) and Bis (14
    // days ahead); outside that range it opens at Bis. For example, both -61 and +15 open at +14.
    QTest::newRow("today, inside") << 0 << 0;
    QTest::newRow("Von itself") << -60 << -60;
    QTest::newRow("Bis itself") << 14 << 14;
    QTest::newRow("before Von") << -61 << 14;
    QTest::newRow("after Bis") << 15 << 14;
}

void ReadingScreensTest::pickerOpensAtDateOrBis()
{
    QFETCH(int, currentOffset);
    QFETCH(int, initialOffset);
    QVERIFY(openDemoMeter());
    const QDate current = QDate::currentDate().addDays(currentOffset);
    // Sets the current date through the holder's tap object rather than through the picker, so
    // dates outside the range can be set.
    m_gui->app().holders().tap().sendData(current.toString("dd.MM.yyyy"));
    QTRY_COMPARE(text(m_gui->item("dateFieldText")), current.toString("dd.MM.yyyy"));

    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("pickerGrid"));
    const QString initial = QDate::currentDate().addDays(initialOffset).toString("dd.MM.yyyy");
    QVERIFY(m_gui->item("day-" + initial)->property("isChosen").toBool());
}

void ReadingScreensTest::choosingSameDateChangesNothing()
{
    QVERIFY(openDemoMeter());
    auto* tap = &m_gui->app().holders().tap();
    // Confirming the date the field already shows must emit no state change.
    QSignalSpy changes(tap, &TapCubit::stateChanged);
    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("pickerGrid"));
    QVERIFY(m_gui->click("day-" + today()));
    QVERIFY(m_gui->click("datePickerOk"));
    QVERIFY(m_gui->waitForGone("pickerGrid"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(text(m_gui->item("dateFieldText")), today());
}

void ReadingScreensTest::takeOverNoticeUntilSwitchedOff()
{
    QVERIFY(openDemoMeter());
    QVERIFY(!m_gui->item("uebernahmeButton"));
    QVERIFY(save("100"));
    // The take-over button only appears after a save.
    QVERIFY(m_gui->waitForItem("uebernahmeButton"));

    // Cancelled: nothing sent, the button stays.
    QVERIFY(m_gui->click("uebernahmeButton"));
    QVERIFY(m_gui->waitForItem("uebernahmeNotice"));
    QVERIFY(!m_gui->item("infoNichtMehrAnzeigen")->property("checked").toBool());
    // Cancelling sends no take-over and leaves the button in place.
    QVERIFY(m_gui->click("uebernahmeCancel"));
    QVERIFY(m_gui->waitForGone("uebernahmeNotice"));
    QVERIFY(m_gui->item("uebernahmeButton"));
    QVERIFY(m_gui->service.takeOvers().empty());

    QVERIFY(m_gui->click("uebernahmeButton"));
    QVERIFY(m_gui->waitForItem("uebernahmeNotice"));
    // The "do not show again" box starts unchecked; ticking it before confirming is what lets the
    // notice be skipped later.
    QVERIFY(m_gui->click("infoNichtMehrAnzeigen"));
    QTRY_VERIFY(m_gui->item("infoNichtMehrAnzeigen")->property("checked").toBool());
    QVERIFY(m_gui->click("uebernahmeConfirm"));
    QVERIFY(m_gui->waitForGone("uebernahmeNotice"));
    QTRY_VERIFY(m_gui->messages.contains(qMakePair(Kind::Success, takenOver)));
    QCOMPARE(m_gui->service.takeOvers().size(), size_t(1));
    QVERIFY(!m_gui->item("uebernahmeButton"));

    // Reopened, the property no longer waits: no button until the next save.
    QVERIFY(m_gui->back("wertScreen"));
    QVERIFY(m_gui->openMeter(meter));
    QVERIFY(!m_gui->item("uebernahmeButton"));

    // After a restart a press submits at once, without the notice.
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(m_gui->openFlat("1001", flat));
    QVERIFY(m_gui->openMeter(meter));
    QVERIFY(save("101"));
    QVERIFY(m_gui->click("uebernahmeButton"));
    QTRY_COMPARE(m_gui->service.takeOvers().size(), size_t(2));
    QVERIFY(!m_gui->item("uebernahmeNotice"));
}

void ReadingScreensTest::takeOverOfflineSendsNothing()
{
    QVERIFY(openDemoMeter());
    QVERIFY(save("100"));
    QVERIFY(m_gui->waitForItem("uebernahmeButton"));
    // Goes offline after the button has appeared, then clears the messages so that only the
    // press's message is checked.
    m_gui->connectivity().connected = false;
    m_gui->messages.clear();

    QVERIFY(m_gui->click("uebernahmeButton"));
    QTRY_VERIFY(m_gui->messages.contains(qMakePair(Kind::Info, takeOverOffline)));
    QVERIFY(!m_gui->item("uebernahmeNotice"));
    // Offline, the press only shows the info message: no notice, the button stays and the service
    // receives nothing.
    QVERIFY(m_gui->item("uebernahmeButton"));
    QVERIFY(m_gui->service.takeOvers().empty());
}

ZELVORA_GUI_TEST_MAIN(ReadingScreensTest)

#include "tst_reading_screens.moc"
