/*
 * Turns lists of BoxMeter into the compact JSON texts the simulated box answers with. It uses
 * nlohmann's ordered_json, so keys keep insertion order: per-meter keys come out in the order they
 * are set, and the count maps list each type or manufacturer where it first appears. Each function
 * builds one JSON value and dumps it without whitespace.
 */
#include "BoxAnswerJson.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// An empty optional becomes JSON null, so the key is still present.
Json optionalValue(const auto& value)
{
    return value ? Json(*value) : Json(nullptr);
}

QString text(const Json& json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

namespace BoxAnswerJson {

QString meters(const QList<BoxMeter>& meters)
{
    Json list = Json::array();
    for (const BoxMeter& m : meters) {
        Json entry{{"S", m.nr.toStdString()},
                   {"H", m.hersteller.toStdString()},
                   {"T", m.typ.toStdString()},
                   {"P", optionalValue(m.rssi)}};
        // A meter without a hint sends "X": null. A hint that is present but empty is sent as "".
        entry["X"] = m.hinweis ? Json(m.hinweis->toStdString()) : Json(nullptr);
        // A meter without a value leaves the key out rather than sending null.
        if (m.wert) {
            entry["W"] = *m.wert;
        }
        entry["Z"] = m.datum.toStdString();
        list.push_back(std::move(entry));
    }
    return text(list);
}

QString shortList(const QList<BoxMeter>& meters)
{
    Json list = Json::array();
    for (const BoxMeter& m : meters) {
        list.push_back({{"S", m.nr.toStdString()}, {"T", m.typ.toStdString()}});
    }
    return text(list);
}

QString typeCounts(const QList<BoxMeter>& meters)
{
    Json counts = Json::object();
    for (const BoxMeter& m : meters) {
        auto& count = counts[m.typ.toStdString()];
        // A key that is new in ordered_json is null until assigned, so the first meter of a type
        // sets 1 and later ones add to it. For example, types "01", "02", "01" give
        // {"01":2,"02":1}.
        count = count.is_null() ? 1 : count.get<int>() + 1;
    }
    Json list = Json::array();
    // items() walks the ordered object, so the list keeps first-seen order.
    for (const auto& [typ, count] : counts.items()) {
        list.push_back({{"T", typ}, {"N", count}});
    }
    return text(list);
}

QString manufacturerCounts(const QList<BoxMeter>& meters)
{
    Json counts = Json::object();
    for (const BoxMeter& m : meters) {
        auto& count = counts[m.hersteller.toStdString()];
        count = count.is_null() ? 1 : count.get<int>() + 1;
    }
    return text(counts);
}

} // namespace BoxAnswerJson
