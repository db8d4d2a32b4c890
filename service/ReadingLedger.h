#pragma once

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>

class ServiceDatabase;

// Readings of the meters: one value per meter and date, and their take-over into billing.
class ReadingLedger
{
public:
    using Json = nlohmann::ordered_json;

    explicit ReadingLedger(ServiceDatabase& db);

    // [{"Datum", "Wert"}], newest first.
    Json list(qint64 meterId) const;
    bool exists(qint64 meterId, const QDate& date) const;
    // Inserts or replaces the reading of that date; a replaced reading waits for take-over again.
    void put(qint64 meterId, const QDate& date, double value);
    void remove(qint64 meterId, const QDate& date);
    // Marks every reading of the property that waits for take-over; returns how many.
    int takeOver(qint64 propertyId, qint64 userId);

    // For test assertions: readings of one meter (all meters when `meterIdent` is empty).
    Json dump(const QString& meterIdent) const;
    Json takeOvers() const;

private:
    ServiceDatabase& m_db;
};
