// Prints the completion update's figures: the flat update at three sizes against the goal of
// 30 ms per 1000 flats (equal ratios show it linear), the meter and property updates against
// raw SQLite reading the same entries; no thresholds.
#include "BenchTiming.h"
#include "FigureTable.h"
#include "RawSqlite.h"
#include "completion/DetermineState.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "records/LSResponse.h"
#include "records/RecordAdapters.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"
#include "store/StoreWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int runs = 15;
constexpr int metersPerFlat = 20;
constexpr int propertyCount = 1000;
constexpr double goalMsPer1000Flats = 30.0;
const QDateTime now(QDate(2026, 6, 15), QTime(9, 30));

std::unique_ptr<LocalStore> openStore(const QString& directory,
                                      StoreDatabase::Sync sync = StoreDatabase::Sync::Full)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory, QString(), sync);
    return store;
}

QString flatIdent(int flat)
{
    return QString("W-%1").arg(flat);
}

std::shared_ptr<WohnungResponse> flatList(int flats)
{
    auto list = std::make_shared<WohnungResponse>();
    for (int f = 0; f < flats; ++f) {
        list->wohnung.push_back({.ident = flatIdent(f), .nr = f, .lage = "EG"});
    }
    return list;
}

// Property "P-0" with its flats, every meter read within the last days.
void fillFlats(KeyedBox& cache, int flats)
{
    cache.putRecord("wohnung_P-0", flatList(flats));
    for (int f = 0; f < flats; ++f) {
        auto meters = std::make_shared<ZaehlerResponse>();
        for (int m = 0; m < metersPerFlat; ++m) {
            meters->zaehler.push_back({.alt = 100.0,
                                       .ident = QString("Z-%1-%2").arg(f).arg(m),
                                       .neu = 120.5,
                                       .nr = m,
                                       .raum = "Küche",
                                       .typ = "Heizung",
                                       .zNr = QString("SN%1").arg(f * metersPerFlat + m),
                                       .datum = QString("%1.06.2026").arg(10 + m % 6),
                                       .status = 1});
        }
        cache.putRecord("zaehler_" + flatIdent(f), meters);
    }
}

// 1000 properties of one flat each; "P-0" holds the flats filled above.
void fillProperties(KeyedBox& cache)
{
    auto properties = std::make_shared<LSResponse>();
    for (int p = 0; p < propertyCount; ++p) {
        properties->ls.push_back({.nr = QString("P-%1").arg(p), .ort = "Köln"});
        if (p > 0) {
            cache.putRecord("wohnung_P-" + QString::number(p),
                            std::make_shared<WohnungResponse>(
                                WohnungResponse{{{.ident = "X", .nr = 1, .status = 1}}, ""}));
        }
    }
    cache.putRecord("ls_ableser", properties);
}

void fillReadings(KeyedBox& cache)
{
    auto readings = std::make_shared<ZaehlerWertResponse>();
    for (int r = 0; r < 50; ++r) {
        readings->zwList.push_back(
            {QString("%1.06.2026").arg(14 - r % 14, 2, 10, QChar('0')), 120.5 - r});
    }
    cache.putRecord("zaehlerWert_Z-0-7", readings);
}

// A store of its own for one size of the flat list, with its own preferences.
class Scenario
{
public:
    explicit Scenario(int flats) : m_prefs(m_dir.filePath("prefs.ini"))
    {
        m_prefs.setString(PrefKey::loginname, "ableser");
        m_prefs.setString(PrefKey::lsNr, "P-0");
        m_prefs.setString(PrefKey::wohnungIdent, flatIdent(0));
        m_prefs.setString(PrefKey::zaehlerIdent, "Z-0-7");
        auto store = openStore(m_dir.path(), StoreDatabase::Sync::Off);
        fillFlats(store->keyedBox(BoxNames::cacheBoxName), flats);
        // The first update raises every flat; the figures are of the ones after it.
        DetermineState(*store, SharedPref(m_prefs), [] { return now; }).updateWohnungenBox();
    }

    QString directory() const { return m_dir.path(); }
    QString file() const { return m_dir.filePath(LocalStore::fileName); }

    // Each run on a store opened afresh (untimed), so every list is read from SQLite and
    // decoded; `prepare` changes the store before it is closed and opened again.
    double coldMs(const std::function<void(DetermineState&)>& work,
                  const std::function<void(LocalStore&)>& prepare = {})
    {
        std::unique_ptr<LocalStore> store;
        return fastestMs(
            runs,
            [&] {
                DetermineState determine(*store, SharedPref(m_prefs), [] { return now; });
                work(determine);
            },
            [&] {
                store.reset();
                if (prepare) {
                    prepare(*openStore(m_dir.path()));
                }
                store = openStore(m_dir.path());
            });
    }

    template <class Fill> void fill(Fill write)
    {
        write(openStore(m_dir.path())->keyedBox(BoxNames::cacheBoxName));
    }

private:
    QTemporaryDir m_dir;
    SettingsPreferences m_prefs;
};

// Reading the same entries over a fresh raw connection: one transaction, one prepared statement.
double rawReadsMs(const QString& file, const std::vector<QString>& keys)
{
    std::unique_ptr<RawSqlite> raw;
    return fastestMs(
        runs,
        [&] {
            raw->exec("BEGIN");
            for (const QString& key : keys) {
                raw->keyedValue(BoxNames::cacheBoxName, key);
            }
            raw->exec("COMMIT");
        },
        [&] {
            raw.reset();
            raw = std::make_unique<RawSqlite>(file);
            // As the store's own check at opening does, so both start with the pages cached.
            raw->exec("PRAGMA quick_check");
        });
}

// The first write after opening creates the write-ahead log afresh and syncs its header, the
// folder and the change: what SQLite itself costs for writing the raised flat list then.
double firstWriteMs(const QString& directory, const std::shared_ptr<WohnungResponse>& flats)
{
    LocalStore adapters;
    registerRecordAdapters(adapters);
    StoreWriter writer(adapters.adapters());
    writer.writeRecord(*flats);
    const QString file = directory + "/raw-first-write.sqlite";
    // A rowid table, as the store keeps its keyed entries.
    RawSqlite(file).exec("CREATE TABLE keyed (key TEXT PRIMARY KEY, value BLOB)");
    int version = 0;
    std::unique_ptr<RawSqlite> raw;
    return fastestMs(
        runs,
        [&] {
            // A byte of its own each time: SQLite writes nothing for an unchanged row.
            QByteArray bytes = writer.bytes();
            bytes.back() = char(++version);
            raw->commitInsert("INSERT INTO keyed (key, value) VALUES ('k', ?1)"
                              " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                              bytes);
        },
        [&] {
            raw.reset();
            raw = std::make_unique<RawSqlite>(file);
        });
}

void flatUpdates()
{
    for (int flats : {250, 1000, 4000}) {
        Scenario scenario(flats);
        const QByteArray name =
            QString("flat update, %1 flats x 20 meters, cold, nothing to change")
                .arg(flats)
                .toUtf8();
        const double goal = goalMsPer1000Flats * flats / 1000;
        printFigure(name.constData(), scenario.coldMs([](auto& d) { d.updateWohnungenBox(); }),
                    goal, "goal: 30 ms per 1000 flats");
        if (flats != 1000) {
            continue;
        }
        // The flat list as the service sends it again: every mark to be raised and written.
        const double raisedMs = scenario.coldMs(
            [](auto& d) { d.updateWohnungenBox(); },
            [flats](LocalStore& store) {
                store.keyedBox(BoxNames::cacheBoxName).putRecord("wohnung_P-0", flatList(flats));
            });
        printFigure("flat update, 1000 flats x 20 meters, cold, every flat raised", raisedMs,
                    goal + firstWriteMs(scenario.directory(), flatList(flats)),
                    "goal: 30 ms per 1000 flats + raw SQLite first write after opening");
    }
}

void meterAndPropertyUpdates()
{
    Scenario scenario(1000);
    scenario.fill(fillReadings);
    scenario.fill(fillProperties);
    const char* floorIs = "raw SQLite reads of the entries it reads";
    printFigure("meter update from dates, one flat of 20, cold",
                scenario.coldMs([](auto& d) { d.updateZaehlerBox(false); }),
                rawReadsMs(scenario.file(), {"zaehler_W-0"}), floorIs);
    printFigure("meter update from readings, one flat of 20, cold",
                scenario.coldMs([](auto& d) { d.updateZaehlerBox(true); }),
                rawReadsMs(scenario.file(), {"zaehler_W-0", "zaehlerWert_Z-0-7"}), floorIs);
    std::vector<QString> propertyKeys{"ls_ableser"};
    for (int p = 0; p < propertyCount; ++p) {
        propertyKeys.push_back("wohnung_P-" + QString::number(p));
    }
    printFigure("property update, 1000 properties, cold",
                scenario.coldMs([](auto& d) { d.updateLSBox(); }),
                rawReadsMs(scenario.file(), propertyKeys), floorIs);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    printFigureHeader();
    flatUpdates();
    meterAndPropertyUpdates();
    return 0;
}
