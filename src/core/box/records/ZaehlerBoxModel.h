#pragma once

#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// A meter as the box reports it. Entries are shared by identity between the module lists and
// the screens, which change `saved` and `hinweis` in place, so there is no value equality.
struct ZaehlerBoxModel
{
    QString nr;                        // "S"
    std::optional<QString> hersteller; // "H"; "@@@" means no manufacturer
    QString typ;                       // "T", two-digit type code
    std::optional<qint64> rssi;        // "P", a JSON integer
    std::optional<QString> hinweis;    // "X"
    std::optional<double> wert;        // "W", a JSON real
    std::optional<QString> datum;      // "Z"
    bool saved = false;                // on the box's installation list; never read from JSON

    // Throws BoxRecordError when a key holds another JSON type than its field takes.
    static ZaehlerBoxModel fromJson(const nlohmann::ordered_json& object);
    // A meter the user typed or scanned: waiting ("00") and already on the installation list.
    static ZaehlerBoxModel addedByHand(const QString& nr);
};

using ZaehlerBoxPtr = std::shared_ptr<ZaehlerBoxModel>;
using ZaehlerBoxList = std::vector<ZaehlerBoxPtr>;
// The lists themselves are shared too: a screen sorting the list it shows sorts it for everyone.
using SharedZaehlerBoxList = std::shared_ptr<ZaehlerBoxList>;

// The answer to the scan-list and installation-list commands: a JSON array of meters.
ZaehlerBoxList zaehlerBoxModelFromJson(const QString& text);
