// The read marks before and after each completion update, as the file holds them. An update
// that leaves them as they are must not write: it runs while another writer holds the store's
// lock, where any write would wait and then fail.
#include "completion/DetermineState.h"
#include "core/store/StoreTestSupport.h"
#include "fakes/FaultyVfs.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "records/LSResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Fixed "now" given to every DetermineState in this file, so the date-based marks in the rows are
// judged against 15.06.2026 09:30 on every run.
const QDateTime midJune(QDate(2026, 6, 15), QTime(9, 30));
// Marks an absent field in the tables' texts.
const QString absent = QStringLiteral("~");

// Turns the "~" marker into nullopt and any other text, even an empty one, into a present value.
// textOf does the reverse, so describe() writes back exactly the form that meters() parsed.
std::optional<QString> optionalText(const QString& text)
{
    return text == absent ? std::nullopt : std::optional<QString>(text);
}

QString textOf(const std::optional<QString>& text)
{
    return text.value_or(absent);
}

// Meters as "ident:datum:neu:status;...".
std::vector<ZaehlerModel> meters(const QString& text)
{
    std::vector<ZaehlerModel> result;
    // Empty segments are skipped, so an empty text gives no meters. Each segment needs four
    // colon-separated fields; for example "Z2:~:~:0" gives ident Z2, no date, no value and status
    // 0.
    for (const QString& meter : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = meter.split(':');
        // The designated initializers must follow ZaehlerModel's declaration order, not the text's
        // order, so the value f[2] is set before the date f[1]. raum always gets the same fixed
        // text.
        result.push_back({.ident = f[0],
                          .neu = f[2] == absent ? std::nullopt : std::optional(f[2].toDouble()),
                          .raum = "Küche",
                          .datum = optionalText(f[1]),
                          .status = f[3].toInt()});
    }
    return result;
}

QString describe(const std::vector<ZaehlerModel>& meters)
{
    QStringList result;
    for (const ZaehlerModel& meter : meters) {
        // The value is printed with QString::number, so 42.5 stays "42.5" and 0.0 prints as "0".
        // The expected texts in the rows use that form, as in "Z2:---:0:0".
        result << QStringList{textOf(meter.ident), textOf(meter.datum),
                              meter.neu ? QString::number(*meter.neu) : absent,
                              QString::number(meter.status)}
                      .join(':');
    }
    return result.join(';');
}

// Records with a key and a mark, as "key:status;...".
template <class Record, std::optional<QString> Record::*key>
std::vector<Record> marked(const QString& text)
{
    std::vector<Record> result;
    for (const QString& record : text.split(';', Qt::SkipEmptyParts)) {
        Record made;
        // section(':', 0, 0) takes the text before the first colon as the key, with "~" meaning no
        // key, and section(':', 1) takes the rest as the mark; "W1:1" gives key W1 and status 1.
        made.*key = optionalText(record.section(':', 0, 0));
        made.status = record.section(':', 1).toInt();
        result.push_back(made);
    }
    return result;
}

// Joins the marks with commas in list order, such as "1,0,0". The tests use it on the expected
// result and also on the input, to decide whether the update may write.
template <class Record> QString statuses(const std::vector<Record>& records)
{
    QStringList result;
    for (const Record& record : records) {
        result << QString::number(record.status);
    }
    return result.join(',');
}

// Flat lists by owner as "owner=status,status;...", an empty list as "owner=".
std::vector<std::pair<QString, std::vector<WohnungModel>>> flatListsOf(const QString& text)
{
    std::vector<std::pair<QString, std::vector<WohnungModel>>> result;
    for (const QString& list : text.split(';', Qt::SkipEmptyParts)) {
        std::vector<WohnungModel> flats;
        // The text after '=' lists the statuses. "W3=" gives an owner with an empty list, and
        // every flat gets ident "W" with only its status set.
        for (const QString& status : list.section('=', 1).split(',', Qt::SkipEmptyParts)) {
            flats.push_back({.ident = "W", .status = status.toInt()});
        }
        // The owner is the text before '=' and becomes part of the "wohnung_" key.
        result.emplace_back(list.section('=', 0, 0), std::move(flats));
    }
    return result;
}
} // namespace

// Checks that each DetermineState update writes to the cache only when a mark really changes. Each
// test works out from its row whether the result differs from the input. update() then runs with
// the fake VFS locked exactly when nothing should change, so any write in that case raises a
// StoreError.
class CompletionWritesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void meterMarks_data();
    void meterMarks();
    void flatMarks_data();
    void flatMarks();
    void propertyMarks_data();
    void propertyMarks();

private:
    // Fetched from m_store on every call, so it follows the store that stored() reopens.
    KeyedBox& cache() { return m_store->keyedBox(BoxNames::cacheBoxName); }
    // Runs the update; when nothing is to change, with the store's write lock held elsewhere.
    // Returns the store's error, empty when there was none.
    QString update(bool changes, const std::function<void(DetermineState&)>& work);
    // Reads through a freshly opened store, so only what was written to the file counts.
    template <class T> std::shared_ptr<T> stored(const QString& key);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
    // The store in init is opened by this VFS's name, and update() switches its lock on and off
    // around each update.
    std::unique_ptr<FaultyVfs> m_vfs;
    std::unique_ptr<LocalStore> m_store;
};

void CompletionWritesTest::init()
{
    // A fresh temporary directory for each test function and row, so no row sees another row's
    // store or preferences.
    m_dir = std::make_unique<QTemporaryDir>();
    m_prefs = std::make_unique<SettingsPreferences>(m_dir->filePath("prefs.ini"));
    // These preferences name the login, property, opened flat and opened meter that DetermineState
    // reads, which gives the keys used below: "ls_ableser", "wohnung_100", "zaehler_W1" and
    // "zaehlerWert_Z2".
    m_prefs->setString(PrefKey::loginname, "ableser");
    m_prefs->setString(PrefKey::lsNr, "100");
    m_prefs->setString(PrefKey::wohnungIdent, "W1");
    m_prefs->setString(PrefKey::zaehlerIdent, "Z2");
    m_vfs = std::make_unique<FaultyVfs>();
    // Opened through the fake VFS, so that update() can make its writes fail.
    m_store = openStore(m_dir->path(), QString::fromStdString(m_vfs->name()));
}

void CompletionWritesTest::cleanup()
{
    // The store is closed before the VFS it was opened through, and the temporary directory is
    // removed last, after everything that uses files in it.
    m_store.reset();
    m_vfs.reset();
    m_prefs.reset();
    m_dir.reset();
}

QString CompletionWritesTest::update(bool changes, const std::function<void(DetermineState&)>& work)
{
    DetermineState determine(*m_store, SharedPref(*m_prefs), [] { return midJune; });
    // Locked only when no change is expected; otherwise writes go through normally. A StoreError
    // raised during the work becomes its message text, so the caller's comparison with an empty
    // string shows why it failed.
    m_vfs->setLocked(!changes);
    QString error;
    try {
        work(determine);
    } catch (const StoreError& failure) {
        error = QString::fromUtf8(failure.what());
    }
    // Unlocked again before returning, even after an error, so that stored() can reopen and read
    // the file afterwards.
    m_vfs->setLocked(false);
    return error;
}

template <class T> std::shared_ptr<T> CompletionWritesTest::stored(const QString& key)
{
    // The old store is closed before a new one opens the same directory. The reopen passes no VFS
    // name.
    m_store.reset();
    m_store = openStore(m_dir->path());
    // m_store now holds the reopened store for the rest of the test.
    return cache().getRecord<T>(key);
}

void CompletionWritesTest::meterMarks_data()
{
    // The opened flat is W1, the opened meter Z2; today is 15.06.2026.
    QTest::addColumn<bool>("fromReadings");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("readings"); // "date:value;...", "none": no list stored
    QTest::addColumn<QString>("after");
    // In these unchanged rows "after" equals "before", so the update runs under the lock and must
    // not write.
    QTest::newRow("dates: marks as they are")
        << false << "Z1:15.06.2026:42.5:1;Z2:01.06.2026:42.5:0"
        << "none"
        << "Z1:15.06.2026:42.5:1;Z2:01.06.2026:42.5:0";
    QTest::newRow("dates: no reading yet") << false << "Z1:---:0:0;Z2:~:~:0"
                                           << "none"
                                           << "Z1:---:0:0;Z2:~:~:0";
    // 09.06 is six days before 15.06, so the mark drops to 0. In the next row 10.06 is five days
    // back, so the mark rises to 1.
    QTest::newRow("dates: a mark ages out") << false << "Z1:09.06.2026:42.5:1"
                                            << "none"
                                            << "Z1:09.06.2026:42.5:0";
    QTest::newRow("dates: a mark comes in") << false << "Z1:10.06.2026:42.5:0"
                                            << "none"
                                            << "Z1:10.06.2026:42.5:1";
    // In the readings rows only the opened meter Z2 takes its latest reading, the first entry of
    // its list. Z1 keeps 1 although 01.05 is old, and Z3 keeps 0 although it is dated today.
    QTest::newRow("readings: latest already shown")
        << true << "Z1:01.05.2026:5:1;Z2:13.06.2026:17.5:1;Z3:15.06.2026:3:0"
        << "13.06.2026:17.5;01.05.2026:5"
        << "Z1:01.05.2026:5:1;Z2:13.06.2026:17.5:1;Z3:15.06.2026:3:0";
    QTest::newRow("readings: latest value corrected") << true << "Z2:13.06.2026:17:1"
                                                      << "13.06.2026:17.5"
                                                      << "Z2:13.06.2026:17.5:1";
    // The latest reading, 13.06, is two days back, so the mark stays 1 while the date moves from
    // 12.06 to 13.06; this row must therefore write.
    QTest::newRow("readings: latest a day later, mark kept") << true << "Z2:12.06.2026:17.5:1"
                                                             << "13.06.2026:17.5"
                                                             << "Z2:13.06.2026:17.5:1";
    QTest::newRow("readings: fresh reading marks it")
        << true << "Z1:01.05.2026:5:0;Z2:01.05.2026:5:0"
        << "14.06.2026:6;01.05.2026:5"
        << "Z1:01.05.2026:5:0;Z2:14.06.2026:6:1";
    QTest::newRow("readings: old latest reading unmarks it") << true << "Z2:01.05.2026:5:1"
                                                             << "01.05.2026:5"
                                                             << "Z2:01.05.2026:5:0";
    // "" stores an empty reading list and "none" stores no list at all. Both count as the last
    // reading having been deleted, which gives date "---", value 0 and status 0.
    QTest::newRow("readings: last one deleted, already shown") << true << "Z2:---:0:0"
                                                               << ""
                                                               << "Z2:---:0:0";
    QTest::newRow("readings: last one deleted, no list, already shown") << true << "Z2:---:0:0"
                                                                        << "none"
                                                                        << "Z2:---:0:0";
    QTest::newRow("readings: last one deleted") << true << "Z2:13.06.2026:17.5:1"
                                                << ""
                                                << "Z2:---:0:0";
    // An absent value or date becomes 0 or "---", so these rows count as a change and the update
    // must write.
    QTest::newRow("readings: last one deleted, value absent") << true << "Z2:---:~:0"
                                                              << ""
                                                              << "Z2:---:0:0";
    QTest::newRow("readings: last one deleted, date absent") << true << "Z2:~:0:0"
                                                             << ""
                                                             << "Z2:---:0:0";
}

void CompletionWritesTest::meterMarks()
{
    QFETCH(bool, fromReadings);
    QFETCH(QString, before);
    QFETCH(QString, readings);
    QFETCH(QString, after);
    // W1's meter list goes under "zaehler_W1" and Z2's readings under "zaehlerWert_Z2", matching
    // the flat and meter set in init.
    cache().putRecord("zaehler_W1",
                      std::make_shared<ZaehlerResponse>(ZaehlerResponse{meters(before), ""}));
    if (readings != "none") {
        auto list = std::make_shared<ZaehlerWertResponse>();
        for (const QString& reading : readings.split(';', Qt::SkipEmptyParts)) {
            // The date is the text before the colon and the value the number after it, newest
            // first as listed in the row.
            list->zwList.push_back(
                {reading.section(':', 0, 0), reading.section(':', 1).toDouble()});
        }
        cache().putRecord("zaehlerWert_Z2", list);
    }

    // A change is expected exactly when the row's "after" text differs from "before", and that
    // alone decides whether the VFS is locked during the update.
    QCOMPARE(update(after != before, [&](DetermineState& d) { d.updateZaehlerBox(fromReadings); }),
             QString());

    QCOMPARE(describe(cache().getRecord<ZaehlerResponse>("zaehler_W1")->zaehler), after);
    // The second check reads through a reopened store, so a mark that changed only in memory and
    // was never written fails here.
    QCOMPARE(describe(stored<ZaehlerResponse>("zaehler_W1")->zaehler), after);
}

void CompletionWritesTest::flatMarks_data()
{
    // The opened property is 100; its flats as "ident:status;...", their meter lists as
    // "flat=status,status;..." ("flat=": stored but empty; a flat not named has none stored).
    QTest::addColumn<QString>("flats");
    QTest::addColumn<QString>("meterLists");
    QTest::addColumn<QString>("after");
    // W2 has one unread meter and stays 0. W3's meter list is stored but empty, and W3 stays 0.
    QTest::newRow("marks as they are") << "W1:1;W2:0;W3:0"
                                       << "W1=1,1;W2=1,0;W3="
                                       << "1,0,0";
    // Both of W1's meters are marked, so W1 rises to 1, while W2 has one unmarked meter and stays
    // 0.
    QTest::newRow("all meters read raises the flat") << "W1:0;W2:0"
                                                     << "W1=1,1;W2=1,0"
                                                     << "1,0";
    QTest::newRow("a mark is never lowered") << "W1:1"
                                             << "W1=0,1"
                                             << "1";
    // No meter list is stored for W1, so its mark is left as it is.
    QTest::newRow("meter list not loaded") << "W1:0"
                                           << ""
                                           << "0";
    // The flat without an ident keeps 0, while W2, whose only meter is marked, rises to 1.
    QTest::newRow("flat without ident") << "~:0;W2:0"
                                        << "W2=1"
                                        << "0,1";
    // With no flats both sides are empty texts, so the update runs locked and must not write.
    QTest::newRow("no flats") << ""
                              << ""
                              << "";
}

void CompletionWritesTest::flatMarks()
{
    QFETCH(QString, flats);
    QFETCH(QString, meterLists);
    QFETCH(QString, after);
    // The member pointer picks which field receives the key, here ident, from each "key:status"
    // segment.
    const auto listed = marked<WohnungModel, &WohnungModel::ident>(flats);
    cache().putRecord("wohnung_100",
                      std::make_shared<WohnungResponse>(WohnungResponse{listed, ""}));
    for (const QString& list : meterLists.split(';', Qt::SkipEmptyParts)) {
        std::vector<ZaehlerModel> meters;
        for (const QString& status : list.section('=', 1).split(',', Qt::SkipEmptyParts)) {
            // Every meter gets the same date; only its status feeds the flat's mark.
            meters.push_back({.ident = "Z", .datum = "15.06.2026", .status = status.toInt()});
        }
        cache().putRecord("zaehler_" + list.section('=', 0, 0),
                          std::make_shared<ZaehlerResponse>(ZaehlerResponse{meters, ""}));
    }

    // Whether a change is expected is judged against the marks of the list as stored before the
    // update.
    QCOMPARE(update(after != statuses(listed), [](DetermineState& d) { d.updateWohnungenBox(); }),
             QString());

    QCOMPARE(statuses(stored<WohnungResponse>("wohnung_100")->wohnung), after);
}

void CompletionWritesTest::propertyMarks_data()
{
    // The login's properties as "nr:status;...", their flat lists as "nr=status,status;..."
    // ("nr=": stored but empty, which counts as read; a property not named has none stored).
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("flatLists");
    QTest::addColumn<QString>("after");
    QTest::newRow("marks as they are") << "100:1;200:0;400:0"
                                       << "100=1,1;200=1,0"
                                       << "1,0,0";
    QTest::newRow("all flats read raises the property") << "100:0;200:0"
                                                        << "100=1,1;200=0"
                                                        << "1,0";
    // Property 300's flat list is stored but empty and counts as read, so 300 rises to 1.
    QTest::newRow("empty flat list counts as read") << "300:0"
                                                    << "300="
                                                    << "1";
    QTest::newRow("a mark is never lowered") << "500:1"
                                             << "500=0"
                                             << "1";
    QTest::newRow("property without number") << "~:0;100:0"
                                             << "100=1"
                                             << "0,1";
}

void CompletionWritesTest::propertyMarks()
{
    QFETCH(QString, properties);
    QFETCH(QString, flatLists);
    QFETCH(QString, after);
    const auto listed = marked<LSModel, &LSModel::nr>(properties);
    // The message is stored with the list and checked afterwards, to show that the update keeps
    // it.
    cache().putRecord("ls_ableser", std::make_shared<LSResponse>(LSResponse{listed, "over1000"}));
    // Each owner's flats go under "wohnung_" plus the property number.
    for (auto& [nr, flats] : flatListsOf(flatLists)) {
        cache().putRecord("wohnung_" + nr,
                          std::make_shared<WohnungResponse>(WohnungResponse{flats, ""}));
    }

    QCOMPARE(update(after != statuses(listed), [](DetermineState& d) { d.updateLSBox(); }),
             QString());

    // this-> is required because, inside its own initializer, the name "stored" already refers to
    // the local variable being declared.
    const auto stored = this->stored<LSResponse>("ls_ableser");
    QCOMPARE(statuses(stored->ls), after);
    QCOMPARE(stored->message, QString("over1000"));
}

QTEST_GUILESS_MAIN(CompletionWritesTest)
#include "tst_completion_writes.moc"
