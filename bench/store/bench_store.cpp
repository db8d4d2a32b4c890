// Prints the local store's figures, each next to raw SQLite (and the JSON decoder) doing the
// same work in the same run; no thresholds.
#include "BenchTiming.h"
#include "FigureTable.h"
#include "RawSqlite.h"
#include "completion/DetermineState.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "records/LSResponse.h"
#include "records/RecordAdapters.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {
using json = nlohmann::ordered_json;

constexpr int runs = 15;
constexpr int appends = 300;
constexpr int propertyCount = 1000;
// A property's flat list is cached only once it was opened on this device: most never were.
constexpr int openedEvery = 20;
constexpr int readingCount = 10000;

json propertiesAnswer()
{
    json answer = {{"bSuccess", true}, {"sMessage", ""}, {"iValue", 0}, {"LS", json::array()}};
    for (int i = 0; i < propertyCount; ++i) {
        answer["LS"].push_back({{"AbrBis", "31.12.2026"},
                                {"AbrVon", "01.01.2026"},
                                {"Ident", "LS-" + std::to_string(i)},
                                {"Nr", std::to_string(10000 + i)},
                                {"Ort", "Köln"},
                                {"PLZ", "50667"},
                                {"Strasse", "Domstraße " + std::to_string(i)},
                                {"HatBoxDP", i % 7 == 0},
                                {"HatZaehlerLS", i % 5 == 0}});
    }
    return answer;
}

json readingsAnswer()
{
    json answer = {{"bSuccess", true}, {"Zaehlerwert", json::array()}};
    for (int i = 0; i < readingCount; ++i) {
        answer["Zaehlerwert"].push_back(
            {{"Datum", QString("%1.12.2026").arg(1 + i % 28, 2, 10, QChar('0')).toStdString()},
             {"Wert", 1000.0 + i * 0.125}});
    }
    return answer;
}

std::unique_ptr<LocalStore> openStore(const QString& directory)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory);
    return store;
}

KeyedBox& cacheOf(LocalStore& store)
{
    return store.keyedBox(BoxNames::cacheBoxName);
}

// The store and a raw SQLite file beside it take turns, so that both meet the same disk.
void durableAppend(LocalStore& store, const QString& directory)
{
    RawSqlite raw(directory + "/raw-append.sqlite");
    raw.exec("CREATE TABLE entries (id INTEGER PRIMARY KEY, value BLOB NOT NULL)");
    auto& queue = store.listBox(BoxNames::saveBoxName);
    std::vector<double> boxUs;
    std::vector<double> rawUs;
    for (int i = 0; i < appends; ++i) {
        const StoreMap post{{"Loginname", "ableser"},
                            {"SessionId", "***"},
                            {"LSNr", "10001"},
                            {"IdentZaehler", QString("Z-%1").arg(i)},
                            {"Zaehlerwert", StoreMap{{"Datum", "15.12.2026"}, {"Wert", 12.5}}},
                            {"IsZaehler", true}};
        StoreWriter writer(store.adapters());
        writer.write(post);
        QElapsedTimer timer;
        timer.start();
        raw.commitInsert("INSERT INTO entries (value) VALUES (?1)", writer.bytes());
        rawUs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        queue.add(post);
        boxUs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const char* floorIs = "raw SQLite insert + commit, WAL, synchronous=FULL";
    printFigure("durable append (ListBox add), p50 of 300", percentile(boxUs, 0.5),
                percentile(rawUs, 0.5), floorIs);
    printFigure("durable append (ListBox add), p99 of 300", percentile(boxUs, 0.99),
                percentile(rawUs, 0.99), floorIs);
}

// Two versions of the list take turns, so that every put changes the stored bytes (SQLite
// writes nothing for a row overwritten with what it holds); store and raw file take turns too.
template <class T>
void keyedPut(LocalStore& store, const QString& directory, const char* name, const QString& key,
              const std::shared_ptr<T>& record)
{
    const int typeId = store.adapters().byRecordType(typeid(T))->typeId();
    auto changed = std::make_shared<T>(*record);
    changed->message = QStringLiteral("changed");
    const StoreValue versions[] = {StoreValue::record(typeId, record),
                                   StoreValue::record(typeId, changed)};
    QByteArray bytes[2];
    for (int v = 0; v < 2; ++v) {
        StoreWriter writer(store.adapters());
        writer.write(versions[v]);
        bytes[v] = writer.bytes();
    }
    RawSqlite raw(directory + "/raw-put.sqlite");
    // A rowid table: the least SQLite does to commit a value under a key. In a WITHOUT ROWID
    // table every lookup reads the whole of the value it compares its key with.
    raw.exec("CREATE TABLE IF NOT EXISTS keyed (key TEXT PRIMARY KEY, value BLOB)");
    std::vector<double> putMs;
    std::vector<double> rawMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        raw.commitInsert("INSERT INTO keyed (key, value) VALUES ('k', ?1)"
                         " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                         bytes[i % 2]);
        rawMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        cacheOf(store).put(key, versions[i % 2]);
        putMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    printFigure(name, percentile(putMs, 0.5), percentile(rawMs, 0.5),
                "raw SQLite upsert + commit of the same bytes");
}

// Cold: the store is opened afresh (untimed) before each run, so the entry is read from SQLite
// and decoded. The floor reads the same bytes over a fresh raw connection and decodes the
// service's JSON of the same list.
template <class Response>
void coldGet(std::unique_ptr<LocalStore>& store, const QString& directory, const char* name,
             const std::function<void(LocalStore&)>& work, const QString& key,
             const std::string& answerText)
{
    const QString file = store->filePath();
    store.reset();
    std::unique_ptr<RawSqlite> raw;
    const double rawMs = fastestMs(
        runs,
        [&] {
            raw->keyedValue(BoxNames::cacheBoxName, key);
            Response::fromJson(json::parse(answerText));
        },
        [&] {
            raw.reset();
            raw = std::make_unique<RawSqlite>(file);
            // As the store's own check at opening does, so both start with the pages cached.
            raw->exec("PRAGMA quick_check");
        });
    raw.reset();
    std::unique_ptr<LocalStore> cold;
    const double coldMs = fastestMs(
        runs, [&] { work(*cold); },
        [&] {
            cold.reset();
            cold = openStore(directory);
        });
    cold.reset();
    printFigure(name, coldMs, rawMs, "raw SQLite read of the entry + JSON decode of the list");
    store = openStore(directory);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsPreferences prefs(dir.filePath("prefs.ini"));
    prefs.setString(PrefKey::loginname, "ableser");
    auto store = openStore(dir.path());
    printFigureHeader();

    durableAppend(*store, dir.path());

    const std::string propertiesText = propertiesAnswer().dump();
    auto properties =
        std::make_shared<LSResponse>(LSResponse::fromJson(json::parse(propertiesText)));
    for (int i = 0; i < propertyCount; i += openedEvery) {
        cacheOf(*store).putRecord(
            "wohnung_" + *properties->ls[std::size_t(i)].nr,
            std::make_shared<WohnungResponse>(
                WohnungResponse{{{.ident = QString("W-%1").arg(i), .nr = 1, .status = 1}}, ""}));
    }
    keyedPut(*store, dir.path(), "keyed put, 1000 properties", "ls_ableser", properties);
    // What a list query answers from the cache: the list, its read marks brought up to date,
    // the list again.
    coldGet<LSResponse>(
        store, dir.path(), "cached list query, 1000 properties, cold",
        [&](LocalStore& cold) {
            cacheOf(cold).getRecord<LSResponse>("ls_ableser");
            DetermineState(cold, SharedPref(prefs)).updateLSBox();
            cacheOf(cold).getRecord<LSResponse>("ls_ableser");
        },
        "ls_ableser", propertiesText);

    const std::string readingsText = readingsAnswer().dump();
    auto readings = std::make_shared<ZaehlerWertResponse>(
        ZaehlerWertResponse::fromJson(json::parse(readingsText)));
    keyedPut(*store, dir.path(), "keyed put, 10,000 readings", "zaehlerWert_Z1", readings);
    coldGet<ZaehlerWertResponse>(
        store, dir.path(), "keyed get, 10,000 readings, cold",
        [](LocalStore& cold) { cacheOf(cold).getRecord<ZaehlerWertResponse>("zaehlerWert_Z1"); },
        "zaehlerWert_Z1", readingsText);
    return 0;
}
