/*
 * Builds meter records from the box's list answers and from manual entry, each JSON element
 * becoming one shared record.
 */
#include "box/records/ZaehlerBoxModel.h"

#include "box/records/BoxJson.h"

ZaehlerBoxModel ZaehlerBoxModel::fromJson(const nlohmann::ordered_json& object)
{
    BoxJson::requireObject(object);
    ZaehlerBoxModel meter;
    // A missing or null number or type becomes empty text, while the other keys stay absent as
    // nothing.
    meter.nr = BoxJson::optionalText(object, "S").value_or(QString());
    meter.hersteller = BoxJson::optionalText(object, "H");
    meter.typ = BoxJson::optionalText(object, "T").value_or(QString());
    meter.rssi = BoxJson::optionalInteger(object, "P");
    meter.hinweis = BoxJson::optionalText(object, "X");
    meter.wert = BoxJson::optionalReal(object, "W");
    meter.datum = BoxJson::optionalText(object, "Z");
    return meter;
}

ZaehlerBoxModel ZaehlerBoxModel::addedByHand(const QString& nr)
{
    ZaehlerBoxModel meter;
    meter.nr = nr;
    // Set to empty text rather than left absent, so these fields of a hand-added meter are present
    // but blank.
    meter.hersteller = QString();
    meter.typ = QStringLiteral("00");
    meter.hinweis = QString();
    meter.datum = QString();
    // Saved from the start, unlike any record made by fromJson.
    meter.saved = true;
    return meter;
}

ZaehlerBoxList zaehlerBoxModelFromJson(const QString& text)
{
    const auto json = BoxJson::parse(text);
    ZaehlerBoxList meters;
    for (const auto& element : BoxJson::requireArray(json)) {
        // One bad element makes the whole parse throw, so no partial list is returned.
        meters.push_back(std::make_shared<ZaehlerBoxModel>(ZaehlerBoxModel::fromJson(element)));
    }
    return meters;
}
