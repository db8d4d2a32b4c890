#pragma once

#include <QDate>
#include <QHash>
#include <QRandomGenerator>
#include <QString>

#include <span>

class ServiceDatabase;
struct ServiceOptions;

// Fills an empty database with the demo users, properties, flats, meters and reading
// histories. A fixed seed makes every generation equal; dates are placed around
// ServiceOptions::today so that some meters count as freshly read.
class DemoData
{
public:
    DemoData(ServiceDatabase& db, const ServiceOptions& options);

    void generate();

private:
    enum class MeterKind { ColdWater, HotWater, HeatCost, Heat, Power, Gas };

    // How a generated property is built. Without history its meters have no readings.
    struct GeneratedShape
    {
        int flats = 1;
        int metersPerFlat = 2;
        bool history = false;
    };

    void addUsers();
    void addDemoProperties();
    void addGeneratedProperties(const QString& login, int count, int firstNumber,
                                const GeneratedShape& shape);
    qint64 addProperty(const QString& nr, const QString& strasse, const QString& plz,
                       const QString& ort);
    qint64 addFlat(qint64 propertyId, const QString& propertyNr, int nr, const QVariant& lage,
                   const QString& strasse, const QString& plz, const QString& ort,
                   const QString& nutzer);
    qint64 addMeter(qint64 propertyId, const QVariant& flatId, const QString& ident, int nr,
                    MeterKind kind, const QVariant& raum);
    void addHistory(QRandomGenerator& random, qint64 meterId, MeterKind kind, bool recent);
    void grant(const QString& login, qint64 propertyId);
    QString nextGuid();
    QString pick(std::span<const char* const> texts);

    ServiceDatabase& m_db;
    const ServiceOptions& m_options;
    QRandomGenerator m_random;
    // The bulk login's reading histories draw from a stream of their own: every other generated
    // value (addresses, serials) stays as it is without them.
    QRandomGenerator m_historyRandom;
    QDate m_today;
    QHash<QString, qint64> m_userIds; // by login, or by PIN for a PIN user
};
