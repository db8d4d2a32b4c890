// Finding a meter by its number across the cached lists of 20,000 meters: the first search on a
// freshly opened store (its lists decoded) and repeated searches, next to the goal of 50 ms per
// search. No thresholds.
#include "BenchTiming.h"
#include "FigureTable.h"
#include "RawSqlite.h"
#include "records/LSResponse.h"
#include "records/RecordAdapters.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "service/MeterSearch.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {
// 100 properties x 10 flats x 20 meters give the 20,000 meters. The cache then holds 1,000 meter
// lists, 100 flat lists and one property list: the 1,101 lists named below.
constexpr int propertyCount = 100;
constexpr int flatsPerProperty = 10;
constexpr int metersPerFlat = 20;
// Cold runs open a fresh store each time; warm runs reuse one store.
constexpr int coldRuns = 7;
constexpr int warmRuns = 25;
constexpr double goalMs = 50;
const QString login = QStringLiteral("ableser");

// Every store, whether for filling or for searching, is opened through here with the same adapters
// registered before init.
std::unique_ptr<LocalStore> openStore(const QString& directory)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory);
    return store;
}

ZaehlerModel meter(QRandomGenerator& random, const QString& flat, int nr)
{
    static const char* const prefixes[] = {"KW", "WW", "HK"};
    static const char* const kinds[] = {"Kaltwasser", "Warmwasser", "Heizkostenverteiler"};
    // Meter 1 gets KW, meter 2 WW, and meters 3 to 20 all HK. Only meters above 2 get a kWert.
    const int kind = std::min(nr - 1, 2);
    const QString prefix = QString::fromLatin1(prefixes[kind]);
    // The ident drops the flat's "W-": flat "W-40001-01" with meter 5 gives "Z-40001-01-05". zNr
    // is the prefix plus 10000000 + bounded(89999999), so always eight digits.
    return {.alt = 120.5,
            .eichjahr = 2021,
            .ident = QStringLiteral("Z-%1-%2").arg(flat.mid(2)).arg(nr, 2, 10, QLatin1Char('0')),
            .identTyp = prefix,
            .identWohnung = flat,
            .zaehlerImport = false,
            .kWert = nr > 2 ? std::optional(0.85) : std::nullopt,
            .neu = 131.25,
            .nr = nr,
            .raum = QStringLiteral("Bad"),
            .typ = QString::fromUtf8(kinds[kind]),
            .zNr = prefix + QString::number(10000000 + random.bounded(89999999)),
            .datum = QStringLiteral("31.12.2025")};
}

struct Filled
{
    // In list order.
    QStringList serials;
    std::vector<QString> keys;
};

// The lists a reader's store holds once every property was prepared, keyed as the list
// queries cache them.
Filled fill(LocalStore& store)
{
    // A fixed seed makes every run fill the same serial numbers.
    QRandomGenerator random(20261216);
    KeyedBox& cache = store.keyedBox(BoxNames::cacheBoxName);
    auto properties = std::make_shared<LSResponse>();
    Filled filled;
    for (int p = 0; p < propertyCount; ++p) {
        // Property numbers run from 40001 to 40100.
        const QString nr = QString::number(40001 + p);
        properties->ls.push_back({.ident = "LS-" + nr,
                                  .nr = nr,
                                  .ort = QStringLiteral("Köln"),
                                  .plz = QStringLiteral("50667"),
                                  .strasse = QStringLiteral("Domstraße %1").arg(p + 1),
                                  .hatZaehlerLS = false});
        auto flats = std::make_shared<WohnungResponse>();
        for (int f = 1; f <= flatsPerProperty; ++f) {
            const QString flat = QStringLiteral("W-%1-%2").arg(nr).arg(f, 2, 10, QLatin1Char('0'));
            flats->wohnung.push_back({.ident = flat,
                                      .nr = f,
                                      .lage = QStringLiteral("EG links"),
                                      .ort = QStringLiteral("Köln"),
                                      .plz = QStringLiteral("50667"),
                                      .strasse = QStringLiteral("Domstraße %1").arg(p + 1),
                                      .nutzer = QStringLiteral("Schulz, Petra")});
            auto meters = std::make_shared<ZaehlerResponse>();
            for (int m = 1; m <= metersPerFlat; ++m) {
                meters->zaehler.push_back(meter(random, flat, m));
                // Serials are collected in the order the meters are stored, so the last one
                // belongs to meter 20 of the last flat of the last property.
                filled.serials.append(*meters->zaehler.back().zNr);
            }
            // The keys follow the list queries' naming: zaehler_<flat>, wohnung_<property number>
            // and ls_<login>.
            filled.keys.push_back("zaehler_" + flat);
            cache.putRecord(filled.keys.back(), meters);
        }
        filled.keys.push_back("wohnung_" + nr);
        cache.putRecord(filled.keys.back(), flats);
    }
    filled.keys.push_back("ls_" + login);
    cache.putRecord(filled.keys.back(), properties);
    return filled;
}

struct Search
{
    const char* name;
    QString text;
};

// The time includes building the MeterSearch over the store. Each call overwrites *hits, so in a
// loop the last call sets it.
double findMs(LocalStore& store, const QString& text, std::size_t* hits)
{
    QElapsedTimer timer;
    timer.start();
    *hits = MeterSearch(store).find(text, login).size();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Where a cold search's time goes: reading and decoding the lists as the search does, next to
// SQLite reading the same entries, then the search over the lists once they are decoded.
void coldBreakdown(const QString& directory, const std::vector<QString>& keys, const QString& text)
{
    std::vector<double> decodeMs;
    std::vector<double> walkMs;
    std::vector<double> rawMs;
    // Each run opens a fresh store, so the property, flat and meter lists are read and decoded
    // again.
    for (int i = 0; i < coldRuns; ++i) {
        auto store = openStore(directory);
        QElapsedTimer timer;
        timer.start();
        KeyedBox& cache = store->keyedBox(BoxNames::cacheBoxName);
        // Mirrors the search's own reads: the property list first, then the flat and meter lists,
        // each preload given the full key list.
        cache.getRecord<LSResponse>("ls_" + login);
        cache.preload(QStringLiteral("wohnung_"), keys);
        cache.preload(QStringLiteral("zaehler_"), keys);
        decodeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        std::size_t hits = 0;
        // This search runs on the same store right after the reads above, so it times the search
        // without the first reads.
        walkMs.push_back(findMs(*store, text, &hits));
        const QString file = store->filePath();
        // The store is destroyed before the raw read of its file.
        store.reset();

        RawSqlite raw(file);
        // As the store's own check at opening does, so both start with the pages cached.
        raw.exec("PRAGMA quick_check");
        timer.restart();
        // Reads all 1,101 keys one by one without decoding them. This is the floor the decode
        // figure is set against.
        for (const QString& key : keys) {
            raw.keyedValue(BoxNames::cacheBoxName, key);
        }
        rawMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    printFigure("meter search, cold: reading and decoding its 1,101 lists, p50",
                percentile(decodeMs, 0.5), percentile(rawMs, 0.5),
                "raw SQLite read of the same entries, one by one");
    std::printf("(a cold search is the reading and decoding above plus the search over the decoded "
                "lists: p50 %.3f ms)\n",
                percentile(walkMs, 0.5));
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Filled filled;
    {
        // The filling store lives only in this block, so it is gone before any search opens the
        // directory.
        auto store = openStore(dir.path());
        filled = fill(*store);
    }
    // The last meter of the lists, so that the walk up to it is part of every figure.
    const QString last = filled.serials.last();
    const QString digits = last.mid(2);
    // With a last serial of "HK12345678" the queries are "HK12345678", "3456" and "001234 5678".
    // The last query's "QX" is none of the three prefixes the filling uses.
    const Search searches[] = {
        {"full number", last},
        {"part of a number", digits.mid(2, 4)},
        {"blanks and leading zeros", "00" + digits.left(4) + " " + digits.mid(4)},
        {"found nowhere", QStringLiteral("QX 0099 9999")},
    };
    printFigureHeader();
    for (const Search& search : searches) {
        std::vector<double> cold;
        std::size_t hits = 0;
        for (int i = 0; i < coldRuns; ++i) {
            auto store = openStore(dir.path());
            cold.push_back(findMs(*store, search.text, &hits));
        }
        // One untimed search on the fresh store comes first, so none of the warm runs is the
        // store's first search.
        auto store = openStore(dir.path());
        findMs(*store, search.text, &hits);
        std::vector<double> warm;
        for (int i = 0; i < warmRuns; ++i) {
            warm.push_back(findMs(*store, search.text, &hits));
        }
        // The hit count shown is the one from the last warm search.
        const QByteArray coldName =
            QStringLiteral("meter search, 20,000 meters, %1 (\"%2\", %3 hits), cold, p50")
                .arg(QLatin1String(search.name), search.text)
                .arg(hits)
                .toUtf8();
        const QByteArray warmName = QStringLiteral("meter search, 20,000 meters, %1, warm, p50")
                                        .arg(QLatin1String(search.name))
                                        .toUtf8();
        printFigure(coldName.constData(), percentile(cold, 0.5), goalMs, "goal per search");
        printFigure(warmName.constData(), percentile(warm, 0.5), goalMs, "goal per search");
    }
    // The breakdown uses the full-number query.
    coldBreakdown(dir.path(), filled.keys, searches[0].text);
    return 0;
}
