#pragma once

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class ServiceDatabase;

struct PropertyRow
{
    qint64 id = 0;
    QString nr;
    QString guid;
    QDate validVon;
    QDate validBis;
};

struct MeterRow
{
    qint64 id = 0;
    QString ident;
    PropertyRow property;
    bool propertyMeter = false; // a meter of the property itself, not of a flat
};

struct DataPointRow
{
    qint64 id = 0;
    QString ident;
};

// Properties, flats, meters and data points as the list answers show them. Every lookup
// on behalf of a user checks that the property is one of his.
class PropertyCatalog
{
public:
    using Json = nlohmann::ordered_json;

    explicit PropertyCatalog(ServiceDatabase& db);

    // The user's properties matching `filter` (case-insensitive part of number, street,
    // postcode or town), or nothing when there are more than `limit`; `count` gets the number.
    std::optional<Json> propertyList(qint64 userId, const QString& filter, int limit,
                                     int* count) const;
    std::optional<PropertyRow> property(qint64 userId, const QString& nr) const;
    // The user's property that a request names under "LSNr".
    std::optional<PropertyRow> requestedProperty(qint64 userId,
                                                 const nlohmann::ordered_json& body) const;
    // The flat's id when the flat belongs to the given property.
    std::optional<qint64> flat(const PropertyRow& property, const QString& ident) const;
    std::optional<MeterRow> meter(qint64 userId, const QString& ident) const;

    Json flats(qint64 propertyId) const;
    Json flatMeters(qint64 flatId) const;
    Json propertyMeters(qint64 propertyId) const;

    // Data points of the property with this GUID; nothing for an unknown GUID.
    std::optional<Json> dataPoints(const QString& guid) const;
    std::optional<DataPointRow> dataPointForTransfer(const QString& user,
                                                     const QString& password) const;

private:
    Json meters(const QString& condition, qint64 id) const;

    ServiceDatabase& m_db;
};
