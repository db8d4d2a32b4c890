// Prints the time of the completion update for 1000 flats of 20 meters each; no thresholds.
#include "BenchTiming.h"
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int flatCount = 1000;
constexpr int metersPerFlat = 20;
constexpr int propertyCount = 1000;
const QDateTime now(QDate(2026, 6, 15), QTime(9, 30));

std::unique_ptr<LocalStore> openStore(const QString& directory)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory);
    return store;
}

QString flatIdent(int flat)
{
    return QString("W-%1").arg(flat);
}

// Property "P-0" holds the 1000 flats; the other properties have one flat each.
void fill(KeyedBox& cache)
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

    auto flats = std::make_shared<WohnungResponse>();
    for (int f = 0; f < flatCount; ++f) {
        flats->wohnung.push_back({.ident = flatIdent(f), .nr = f, .lage = "EG"});
        auto meters = std::make_shared<ZaehlerResponse>();
        for (int m = 0; m < metersPerFlat; ++m) {
            meters->zaehler.push_back({.alt = 100.0,
                                       .ident = QString("Z-%1-%2").arg(f).arg(m),
                                       .neu = 120.5,
                                       .nr = m,
                                       .raum = "Küche",
                                       .typ = "Heizung",
                                       .zNr = QString("SN%1").arg(f * metersPerFlat + m),
                                       .datum = QString("%1.06.2026").arg(10 + m % 6)});
        }
        cache.putRecord("zaehler_" + flatIdent(f), meters);
    }
    cache.putRecord("wohnung_P-0", flats);

    auto readings = std::make_shared<ZaehlerWertResponse>();
    for (int r = 0; r < 50; ++r) {
        readings->zwList.push_back(
            {QString("%1.06.2026").arg(14 - r % 14, 2, 10, QChar('0')), 120.5 - r});
    }
    cache.putRecord("zaehlerWert_Z-0-7", readings);
}

// The first call after opening the store decodes every list it reads from SQLite.
double coldMs(const QString& directory, SettingsPreferences& prefs,
              const std::function<void(DetermineState&)>& work)
{
    auto store = openStore(directory);
    DetermineState determine(*store, SharedPref(prefs), [] { return now; });
    QElapsedTimer timer;
    timer.start();
    work(determine);
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsPreferences prefs(dir.filePath("prefs.ini"));
    prefs.setString(PrefKey::loginname, "ableser");
    prefs.setString(PrefKey::lsNr, "P-0");
    prefs.setString(PrefKey::wohnungIdent, flatIdent(0));
    prefs.setString(PrefKey::zaehlerIdent, "Z-0-7");
    {
        auto store = openStore(dir.path());
        fill(store->keyedBox(BoxNames::cacheBoxName));
    }
    std::printf("%d properties, %d flats x %d meters in the store (median of 15 warm runs)\n",
                propertyCount, flatCount, metersPerFlat);

    const auto report = [&](const char* what, const std::function<void(DetermineState&)>& work) {
        const double cold = coldMs(dir.path(), prefs, work);
        auto store = openStore(dir.path());
        DetermineState determine(*store, SharedPref(prefs), [] { return now; });
        const double warm = medianMs(15, [&] { work(determine); });
        std::printf("%-44s cold %8.2f ms   warm %8.3f ms\n", what, cold, warm);
    };
    report("updateZaehlerBox(false), one flat of 20", [](auto& d) { d.updateZaehlerBox(false); });
    report("updateZaehlerBox(true), one flat of 20", [](auto& d) { d.updateZaehlerBox(true); });
    // Every meter is read within 5 days: raise them all so that every flat gets marked.
    {
        auto store = openStore(dir.path());
        DetermineState determine(*store, SharedPref(prefs), [] { return now; });
        for (int f = 0; f < flatCount; ++f) {
            prefs.setString(PrefKey::wohnungIdent, flatIdent(f));
            determine.updateZaehlerBox(false);
        }
    }
    report("updateWohnungenBox, 1000 flats x 20 meters", [](auto& d) { d.updateWohnungenBox(); });
    report("updateLSBox, 1000 properties", [](auto& d) { d.updateLSBox(); });
    return 0;
}
