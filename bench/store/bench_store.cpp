// Prints figures for the local store and record decoding; no thresholds.
#include "BenchTiming.h"
#include "records/LSResponse.h"
#include "records/RecordAdapters.h"
#include "records/ZaehlerWertResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using json = nlohmann::ordered_json;

json propertiesAnswer(int count)
{
    json answer = {{"bSuccess", true}, {"sMessage", ""}, {"iValue", 0}, {"LS", json::array()}};
    for (int i = 0; i < count; ++i) {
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

std::shared_ptr<ZaehlerWertResponse> readings(int count)
{
    auto response = std::make_shared<ZaehlerWertResponse>();
    response->zwList.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        response->zwList.push_back(
            {QString("%1.12.2026").arg(1 + i % 28, 2, 10, QChar('0')), 1000.0 + i * 0.125});
    }
    return response;
}

std::unique_ptr<LocalStore> openStore(const QString& directory)
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory);
    return store;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    const auto cache = [&]() -> KeyedBox& {
        return store->keyedBox(BoxNames::cacheBoxName);
    };
    // One owner of the store at a time: it is closed while a reopened one is measured.
    const auto afterReopen = [&](const std::function<void(LocalStore&)>& read) {
        store.reset();
        const double ms = medianMs(15, [&] { read(*openStore(dir.path())); });
        store = openStore(dir.path());
        return ms;
    };

    const std::string text = propertiesAnswer(1000).dump();
    std::shared_ptr<LSResponse> properties;
    const double decodeMs = medianMs(15, [&] {
        properties = std::make_shared<LSResponse>(LSResponse::fromJson(json::parse(text)));
    });
    std::printf("decode 1000-property answer (%zu KB JSON): %.2f ms\n", text.size() / 1024,
                decodeMs);

    const double putLsMs = medianMs(15, [&] { cache().putRecord("ls_bench", properties); });
    const double getLsMs = afterReopen([](LocalStore& reopened) {
        reopened.keyedBox(BoxNames::cacheBoxName).getRecord<LSResponse>("ls_bench");
    });
    std::printf("put 1000-property LSResponse: %.2f ms; get after reopen: %.2f ms\n", putLsMs,
                getLsMs);

    const auto manyReadings = readings(10000);
    const double putZwMs =
        medianMs(15, [&] { cache().putRecord("zaehlerWert_bench", manyReadings); });
    const double getZwMs = afterReopen([](LocalStore& reopened) {
        reopened.keyedBox(BoxNames::cacheBoxName)
            .getRecord<ZaehlerWertResponse>("zaehlerWert_bench");
    });
    std::printf("put 10,000-reading ZaehlerWertResponse: %.2f ms; get after reopen: %.2f ms\n",
                putZwMs, getZwMs);

    auto& queue = store->listBox(BoxNames::saveBoxName);
    std::vector<double> appendUs;
    for (int i = 0; i < 300; ++i) {
        const StoreMap post{{"Loginname", "ableser"},
                            {"SessionId", "***"},
                            {"LSNr", "10001"},
                            {"IdentZaehler", QString("Z-%1").arg(i)},
                            {"Zaehlerwert", StoreMap{{"Datum", "15.12.2026"}, {"Wert", 12.5}}},
                            {"IsZaehler", true}};
        QElapsedTimer timer;
        timer.start();
        queue.add(post);
        appendUs.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(appendUs.begin(), appendUs.end());
    std::printf("durable queue append (300 appends): p50 %.0f us, p99 %.0f us\n",
                appendUs[appendUs.size() / 2], appendUs[appendUs.size() * 99 / 100]);
    return 0;
}
