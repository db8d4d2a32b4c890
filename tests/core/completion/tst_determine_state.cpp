/*
 * Tests how DetermineState derives read marks for meters, flats and properties from the cached
 * lists and writes them back, and also covers daysBetween and the take-over list queries. Each
 * test seeds a store in a fresh temporary directory and sets preferences naming the opened
 * property, flat and meter. It then runs an update on a DetermineState with a fixed clock and
 * checks the result through a reopened store. Dates are local to Europe/Berlin, which initTestCase
 * requires, so the rows that cross a daylight-saving change expect calendar-day counts.
 */
#include "common/ReadingDate.h"
#include "completion/DetermineState.h"
#include "core/store/StoreTestSupport.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <optional>

namespace {
// Default "now" for state(): 15.06.2026 09:30 local time.
const QDateTime midJune(QDate(2026, 6, 15), QTime(9, 30));

// A local time in the system zone; the noon default keeps the time of day out of day counts unless
// a row sets it.
QDateTime local(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The defaults, value 42.5, room "Küche" and number "SN-" plus the ident, let the tests check that
// an update leaves these fields alone.
ZaehlerModel meter(const QString& ident, std::optional<QString> datum, int status,
                   double neu = 42.5)
{
    return ZaehlerModel{.ident = ident,
                        .neu = neu,
                        .raum = "Küche",
                        .zNr = "SN-" + ident,
                        .datum = std::move(datum),
                        .status = status};
}

// Kept global because captureInfo must be a plain function for qInstallMessageHandler and cannot
// capture a variable.
QStringList captured;

// Only info-level messages are collected; all other messages are dropped while this handler is
// installed.
void captureInfo(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtInfoMsg) {
        captured << message;
    }
}
} // namespace

class DetermineStateTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void daysBetweenCountsCalendarDays_data();
    void daysBetweenCountsCalendarDays();
    void meterStateFromItsDate_data();
    void meterStateFromItsDate();
    void openedMeterTakesItsLatestReading_data();
    void openedMeterTakesItsLatestReading();
    void deletedLastReading_data();
    void deletedLastReading();
    void unparsableDateMarksOnlyItsMeter_data();
    void unparsableDateMarksOnlyItsMeter();
    void withoutStoredListNothingIsWritten();
    void flatIsReadWhenAllItsMetersAre();
    void propertyIsReadWhenAllItsFlatsAre();
    void takeOverQueries();
    void takeOverRemoval_data();
    void takeOverRemoval();
    void listOfAnotherKindIsAMiss();

private:
    DetermineState state(const QDateTime& now = midJune);
    KeyedBox& cache() { return m_store->keyedBox(BoxNames::cacheBoxName); }
    // Reads through a freshly opened store, so only what was written to the file counts.
    template <class T> std::shared_ptr<T> stored(const QString& key);
    void putMeters(const QString& flat, std::vector<ZaehlerModel> meters);
    void putReadings(const QString& meterIdent, std::vector<ZaehlerWertModel> readings);
    void setPref(const char* key, const QString& value) { m_prefs->setString(key, value); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
    std::unique_ptr<LocalStore> m_store;
};

void DetermineStateTest::initTestCase()
{
    // The spring and autumn rows depend on Berlin's changeover days, so any other system zone
    // fails here before those rows run.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
}

void DetermineStateTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prefs = std::make_unique<SettingsPreferences>(m_dir->filePath("prefs.ini"));
    m_store = openStore(m_dir->path());
}

void DetermineStateTest::cleanup()
{
    m_store.reset();
    m_prefs.reset();
    m_dir.reset();
}

DetermineState DetermineStateTest::state(const QDateTime& now)
{
    // Builds a new DetermineState on the current store and preferences; "now" is captured by
    // value.
    return DetermineState(*m_store, SharedPref(*m_prefs), [now] { return now; });
}

template <class T> std::shared_ptr<T> DetermineStateTest::stored(const QString& key)
{
    // Closed first: one owner of the store at a time.
    m_store.reset();
    // This reopen passes no VFS name, only the directory.
    m_store = openStore(m_dir->path());
    return cache().getRecord<T>(key);
}

void DetermineStateTest::putMeters(const QString& flat, std::vector<ZaehlerModel> meters)
{
    cache().putRecord("zaehler_" + flat,
                      std::make_shared<ZaehlerResponse>(ZaehlerResponse{std::move(meters), ""}));
}

void DetermineStateTest::putReadings(const QString& meterIdent,
                                     std::vector<ZaehlerWertModel> readings)
{
    cache().putRecord(
        "zaehlerWert_" + meterIdent,
        std::make_shared<ZaehlerWertResponse>(ZaehlerWertResponse{std::move(readings), ""}));
}

void DetermineStateTest::daysBetweenCountsCalendarDays_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("days");
    QTest::newRow("same day, time of day dropped")
        << local(2026, 6, 15, 23, 59) << local(2026, 6, 15, 0, 1) << 0;
    QTest::newRow("next day one minute later")
        << local(2026, 6, 15, 23, 59) << local(2026, 6, 16, 0, 0) << 1;
    // The 23-hour day still counts as one day, because whole dates are compared rather than
    // elapsed time.
    QTest::newRow("spring change, 23 h day") << local(2026, 3, 28) << local(2026, 3, 29) << 1;
    QTest::newRow("spring change backwards") << local(2026, 3, 29) << local(2026, 3, 28) << -1;
    // The six days from 24 to 30 March last only 143 hours, so dividing hours by 24 and cutting
    // off would give 5 instead of 6.
    QTest::newRow("spring change, 6 days of 143 h")
        << local(2026, 3, 24) << local(2026, 3, 30) << 6;
    QTest::newRow("autumn change, 25 h day") << local(2026, 10, 25) << local(2026, 10, 26) << 1;
    QTest::newRow("autumn change backwards") << local(2026, 10, 26) << local(2026, 10, 25) << -1;
    // From 1 March to 1 November: 31+30+31+30+31+31+30+31 = 245 calendar days.
    QTest::newRow("across both changes") << local(2026, 3, 1) << local(2026, 11, 1) << 245;
    // 23:30 UTC on the 28th is already the 29th in Berlin.
    QTest::newRow("UTC value taken as local date")
        << QDateTime(QDate(2026, 3, 28), QTime(23, 30), Qt::UTC) << local(2026, 3, 29, 8) << 0;
}

void DetermineStateTest::daysBetweenCountsCalendarDays()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(int, days);
    QCOMPARE(daysBetween(from, to), days);
}

void DetermineStateTest::meterStateFromItsDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("datum"); // null: absent
    QTest::addColumn<int>("status");
    // A meter is marked when its date is at most 5 days back or lies in the future: 10.06 is five
    // days before 15.06 and gives 1, while 09.06 is six and gives 0. "---" and an absent date give
    // 0.
    QTest::newRow("today") << midJune << "15.06.2026" << 1;
    QTest::newRow("5 days back") << midJune << "10.06.2026" << 1;
    QTest::newRow("6 days back") << midJune << "09.06.2026" << 0;
    QTest::newRow("future date") << midJune << "20.06.2026" << 1;
    QTest::newRow("no reading") << midJune << "---" << 0;
    QTest::newRow("date absent") << midJune << QString() << 0;
    // 25.03 to 30.03 is five calendar days, though one of them has only 23 hours, so the mark
    // stays 1.
    QTest::newRow("5 days back over spring change") << local(2026, 3, 30, 9) << "25.03.2026" << 1;
    QTest::newRow("6 days back over spring change") << local(2026, 3, 30, 9) << "24.03.2026" << 0;
    QTest::newRow("5 days back over autumn change") << local(2026, 10, 29, 9) << "24.10.2026" << 1;
    QTest::newRow("6 days back over autumn change") << local(2026, 10, 29, 9) << "23.10.2026" << 0;
}

void DetermineStateTest::meterStateFromItsDate()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, datum);
    QFETCH(int, status);
    // A null QString in the row stands for an absent date.
    const std::optional<QString> storedDatum =
        datum.isNull() ? std::nullopt : std::optional<QString>(datum);
    // The meter under test comes second and starts in the opposite state: every meter is
    // recomputed, none merely kept.
    putMeters("W1", {meter("Z0", now.date().toString("dd.MM.yyyy"), 0),
                     meter("Z1", storedDatum, 1 - status)});
    setPref(PrefKey::wohnungIdent, "W1");
    // Z1 is the opened meter, but with fromReadings false its readings are not consulted.
    setPref(PrefKey::zaehlerIdent, "Z1");

    state(now).updateZaehlerBox(false);

    const auto meters = stored<ZaehlerResponse>("zaehler_W1");
    QCOMPARE(meters->zaehler.size(), std::size_t(2));
    // Z0 is dated today and started at 0, so a 1 here shows it was recomputed and not merely kept.
    QCOMPARE(meters->zaehler[0].status, 1);
    QCOMPARE(meters->zaehler[1].status, status);
    // The date and value are left as they were; only the status is recomputed.
    QCOMPARE(meters->zaehler[1].datum, storedDatum);
    QCOMPARE(meters->zaehler[1].neu, 42.5);
}

void DetermineStateTest::openedMeterTakesItsLatestReading_data()
{
    QTest::addColumn<QString>("latestDate");
    QTest::addColumn<int>("status");
    QTest::newRow("read 2 days ago") << "13.06.2026" << 1;
    QTest::newRow("read 6 days ago") << "09.06.2026" << 0;
}

void DetermineStateTest::openedMeterTakesItsLatestReading()
{
    QFETCH(QString, latestDate);
    QFETCH(int, status);
    // Z1 has aged past 5 days and Z3 was read today: with fromReadings both keep their state.
    putMeters("W1", {meter("Z1", "16.05.2026", 1), meter("Z2", "01.05.2026", 1 - status, 5.0),
                     meter("Z3", "15.06.2026", 0)});
    // The readings are listed newest first, and the opened meter takes the date and value of the
    // first one.
    putReadings("Z2", {{latestDate, 17.5}, {"01.05.2026", 5.0}});
    setPref(PrefKey::wohnungIdent, "W1");
    setPref(PrefKey::zaehlerIdent, "Z2");

    state().updateZaehlerBox(true);

    const auto meters = stored<ZaehlerResponse>("zaehler_W1");
    QCOMPARE(meters->zaehler[0].status, 1);
    QCOMPARE(meters->zaehler[2].status, 0);
    const ZaehlerModel& opened = meters->zaehler[1];
    QCOMPARE(opened.status, status);
    QCOMPARE(opened.neu, 17.5);
    QCOMPARE(opened.datum, latestDate);
    // The serial number and room are kept from the list entry, while value and date come from the
    // reading.
    QCOMPARE(opened.zNr, QString("SN-Z2"));
    QCOMPARE(opened.raum, QString("Küche"));
}

void DetermineStateTest::deletedLastReading_data()
{
    QTest::addColumn<bool>("listStored");
    QTest::newRow("empty reading list") << true;
    QTest::newRow("no reading list") << false;
}

void DetermineStateTest::deletedLastReading()
{
    QFETCH(bool, listStored);
    putMeters("W1", {meter("Z1", "01.06.2026", 1), meter("Z2", "15.06.2026", 1, 17.5)});
    if (listStored) {
        // Either an empty stored list or no list at all gives the deleted-reading form: date
        // "---", value 0 and status 0.
        putReadings("Z2", {});
    }
    setPref(PrefKey::wohnungIdent, "W1");
    setPref(PrefKey::zaehlerIdent, "Z2");

    state().updateZaehlerBox(true);

    const auto meters = stored<ZaehlerResponse>("zaehler_W1");
    // Z1 is not the opened meter and keeps its 1.
    QCOMPARE(meters->zaehler[0].status, 1);
    QCOMPARE(meters->zaehler[1].neu, 0.0);
    QCOMPARE(meters->zaehler[1].datum, QString("---"));
    QCOMPARE(meters->zaehler[1].status, 0);
}

void DetermineStateTest::unparsableDateMarksOnlyItsMeter_data()
{
    QTest::addColumn<bool>("fromReadings");
    QTest::addColumn<QString>("meterDate");
    QTest::addColumn<QString>("readingDate"); // null: absent
    // These meter dates do not fit dd.MM.yyyy. In the last two rows it is instead the latest
    // reading's date that is in another form or absent.
    QTest::newRow("day 32") << false << "32.01.2026"
                            << "";
    QTest::newRow("single-digit day") << false << "1.06.2026"
                                      << "";
    QTest::newRow("ISO form") << false << "2026-06-15"
                              << "";
    QTest::newRow("empty text") << false << ""
                                << "";
    QTest::newRow("latest reading in another form") << true << "01.05.2026"
                                                    << "13/06/2026";
    QTest::newRow("latest reading without date") << true << "01.05.2026" << QString();
}

void DetermineStateTest::unparsableDateMarksOnlyItsMeter()
{
    QFETCH(bool, fromReadings);
    QFETCH(QString, meterDate);
    QFETCH(QString, readingDate);
    // In the date rows Z1 starts at 0, so a 1 afterwards shows it was still recomputed; in the
    // reading rows it starts at 1 and is kept.
    putMeters("W1",
              {meter("Z1", "15.06.2026", fromReadings ? 1 : 0), meter("Z2", meterDate, 1, 5.0)});
    const std::optional<QString> date =
        readingDate.isNull() ? std::nullopt : std::optional<QString>(readingDate);
    putReadings("Z2", {{date, 17.5}});
    setPref(PrefKey::wohnungIdent, "W1");
    setPref(PrefKey::zaehlerIdent, "Z2");

    // One bad date never costs the other meters their marks, nor the list its rows.
    state().updateZaehlerBox(fromReadings);

    // Elements of a braced list are evaluated in order, so the cache is read from the current
    // store before stored() closes it and reopens the file.
    for (const auto& meters : {cache().getRecord<ZaehlerResponse>("zaehler_W1"),
                               stored<ZaehlerResponse>("zaehler_W1")}) {
        QCOMPARE(meters->zaehler.size(), std::size_t(2));
        QCOMPARE(meters->zaehler[0].status, 1);
        QCOMPARE(meters->zaehler[1].status, 0);
        // The unparsable date gives status 0 but does not block the value: from readings Z2 takes
        // 17.5, otherwise it keeps 5.0.
        QCOMPARE(meters->zaehler[1].neu, fromReadings ? 17.5 : 5.0);
    }
}

void DetermineStateTest::withoutStoredListNothingIsWritten()
{
    // Every preference is set, but no meter, flat or property list is stored, so none of the four
    // updates below may add an entry.
    setPref(PrefKey::loginname, "ableser");
    setPref(PrefKey::lsNr, "100");
    setPref(PrefKey::wohnungIdent, "W1");
    setPref(PrefKey::zaehlerIdent, "Z1");
    putReadings("Z1", {{"15.06.2026", 1.0}});
    DetermineState determine = state();

    determine.updateZaehlerBox(true);
    determine.updateZaehlerBox(false);
    determine.updateWohnungenBox();
    determine.updateLSBox();

    // The only key left is the readings entry put in above.
    QCOMPARE(cache().keys(), std::vector<QString>{"zaehlerWert_Z1"});
}

void DetermineStateTest::flatIsReadWhenAllItsMetersAre()
{
    const auto flat = [](const QString& ident, int status) {
        return WohnungModel{.ident = ident, .nr = 1, .status = status};
    };
    cache().putRecord(
        "wohnung_100",
        std::make_shared<WohnungResponse>(WohnungResponse{
            {flat("W1", 0), flat("W2", 0), flat("W3", 1), flat("W4", 0), flat("W5", 0)}, ""}));
    putMeters("W1", {meter("A", "15.06.2026", 1), meter("B", "15.06.2026", 1)});
    putMeters("W2", {meter("C", "15.06.2026", 1), meter("D", "15.06.2026", 1),
                     meter("E", "01.01.2026", 0)});
    putMeters("W3", {meter("F", "15.06.2026", 1), meter("G", "01.01.2026", 0)});
    // W4 has a stored but empty meter list, which the expected marks show does not count as read.
    putMeters("W4", {});
    // W5: its meter list was never loaded on this device.
    setPref(PrefKey::lsNr, "100");

    state().updateWohnungenBox();

    const auto statuses = [this] {
        QList<int> result;
        for (const WohnungModel& listed : stored<WohnungResponse>("wohnung_100")->wohnung) {
            result << listed.status;
        }
        return result;
    };
    // W2 (two of three read) and W3 (raised earlier) keep what they had; no meters is not read.
    QCOMPARE(statuses(), QList<int>({1, 0, 1, 0, 0}));

    // The third meter of W2 gets a fresh reading; the next flat-list update raises W2.
    putReadings("E", {{"14.06.2026", 3.0}});
    setPref(PrefKey::wohnungIdent, "W2");
    setPref(PrefKey::zaehlerIdent, "E");
    // The 14.06 reading is one day back, so E is marked 1 in "zaehler_W2". The flat update that
    // follows then finds all three of W2's meters marked.
    state().updateZaehlerBox(true);
    state().updateWohnungenBox();
    QCOMPARE(statuses(), QList<int>({1, 1, 1, 0, 0}));
}

void DetermineStateTest::propertyIsReadWhenAllItsFlatsAre()
{
    const auto property = [](const QString& nr, int status) {
        return LSModel{.nr = nr, .ort = "Köln", .status = status};
    };
    const auto putFlats = [this](const QString& nr, QList<int> statuses) {
        auto flats = std::make_shared<WohnungResponse>();
        for (int status : statuses) {
            flats->wohnung.push_back({.ident = "W", .status = status});
        }
        cache().putRecord("wohnung_" + nr, flats);
    };
    // The message text is stored with the list and must survive the update unchanged.
    cache().putRecord("ls_ableser", std::make_shared<LSResponse>(LSResponse{
                                        {property("100", 0), property("200", 0), property("300", 0),
                                         property("400", 0), property("500", 1)},
                                        "over1000"}));
    putFlats("100", {1, 1});
    putFlats("200", {1, 0});
    putFlats("300", {});
    // 400: flat list never loaded.
    putFlats("500", {0});
    setPref(PrefKey::loginname, "ableser");

    state().updateLSBox();

    const auto properties = stored<LSResponse>("ls_ableser");
    QList<int> statuses;
    for (const LSModel& listed : properties->ls) {
        statuses << listed.status;
    }
    // An empty stored flat list is complete; a status once raised is never lowered here.
    QCOMPARE(statuses, QList<int>({1, 0, 1, 0, 1}));
    QCOMPARE(properties->ls[0].ort, QString("Köln"));
    QCOMPARE(properties->message, QString("over1000"));
}

void DetermineStateTest::takeOverQueries()
{
    // The take-over list holds property numbers as strings.
    ListBox& box = m_store->listBox(BoxNames::zwUebernahmeBoxName);
    box.add(QString("100"));
    box.add(QString("200"));
    DetermineState determine = state();

    QVERIFY(determine.hasZWUebernahme("200"));
    QVERIFY(!determine.hasZWUebernahme("999"));
    // No lsNr is set yet, so the button check is false. The check reads the current preference
    // each time, so the changes below take effect on the same DetermineState.
    QVERIFY(!determine.checkZWUebernahmeBtn());
    setPref(PrefKey::lsNr, "100");
    QVERIFY(determine.checkZWUebernahmeBtn());
    setPref(PrefKey::lsNr, "999");
    QVERIFY(!determine.checkZWUebernahmeBtn());
}

void DetermineStateTest::takeOverRemoval_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("nr");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("stored once") << QStringList{"100", "200", "300"} << "200"
                                 << QStringList{"100", "300"};
    QTest::newRow("not stored") << QStringList{"100"} << "999" << QStringList{"100"};
    // Deleting by snapshot position would hit "300" the second time round.
    QTest::newRow("stored twice") << QStringList{"100", "200", "100", "300"} << "100"
                                  << QStringList{"200", "300"};
}

void DetermineStateTest::takeOverRemoval()
{
    QFETCH(QStringList, before);
    QFETCH(QString, nr);
    QFETCH(QStringList, after);
    for (const QString& value : before) {
        m_store->listBox(BoxNames::zwUebernahmeBoxName).add(value);
    }

    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureInfo);
    // The removal logs "Delete" and then every value it finds in the list, at info level, which
    // the captured list below must match exactly.
    state().removeZWUebernahmeLS(nr);
    // The previous handler is restored right away, so later messages go to the usual handler.
    qInstallMessageHandler(previous);

    // All stored values are logged, duplicates and non-matching ones included, in their stored
    // order.
    QCOMPARE(captured, QStringList{"Delete"} + before);
    m_store.reset();
    m_store = openStore(m_dir->path());
    QStringList remaining;
    // Read through a reopened store, so only removals that were written to the file count.
    for (const StoreValue& value : m_store->listBox(BoxNames::zwUebernahmeBoxName).values()) {
        remaining << *value.as<QString>();
    }
    QCOMPARE(remaining, after);
    QVERIFY(!state().hasZWUebernahme(nr));
}

void DetermineStateTest::listOfAnotherKindIsAMiss()
{
    // "zaehler_" + a property number holds property meters, not a flat's: nothing to update.
    cache().putRecord("zaehler_100", std::make_shared<LSZaehlerResponse>());
    setPref(PrefKey::wohnungIdent, "100");

    // The warning has to appear. QTest fails the test if an expected message is not received, and
    // the record must remain readable as an LSZaehlerResponse afterwards.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("entry zaehler_100 .* another kind"));
    state().updateZaehlerBox(false);
    QVERIFY(cache().getRecord<LSZaehlerResponse>("zaehler_100"));
}

QTEST_GUILESS_MAIN(DetermineStateTest)
#include "tst_determine_state.moc"
