/*
 * Stores meter readings, one per meter and date, each with a take-over flag. It lists them, checks
 * for them, writes and deletes them. `takeOver` marks a property's pending readings and logs the
 * run in `takeovers`. `dump` and `takeOvers` expose the raw state as JSON.
 */
#include "ReadingLedger.h"

#include "JsonFields.h"
#include "ServiceDatabase.h"

#include <QDateTime>

namespace {

// Gives a day.month.year date as a UTF-8 std::string for JSON.
std::string textDate(const QVariant& isoDate)
{
    return JsonFields::utf8(
        QDate::fromString(isoDate.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

ReadingLedger::ReadingLedger(ServiceDatabase& db) : m_db(db) {}

ReadingLedger::Json ReadingLedger::list(qint64 meterId) const
{
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT datum, wert FROM readings WHERE meter_id = ? ORDER BY datum DESC"),
        {meterId});
    Json list = Json::array();
    while (query.next())
        list.push_back({{"Datum", textDate(query.value(0))}, {"Wert", query.value(1).toDouble()}});
    return list;
}

bool ReadingLedger::exists(qint64 meterId, const QDate& date) const
{
    // The reading exists when the query yields a row.
    return m_db
        .run(QStringLiteral("SELECT 1 FROM readings WHERE meter_id = ? AND datum = ?"),
             {meterId, date.toString(Qt::ISODate)})
        .next();
}

void ReadingLedger::put(qint64 meterId, const QDate& date, double value)
{
    // The upsert relies on (meter_id, datum) being unique. A replaced value has its take-over flag
    // reset to 0, so it is taken over again.
    m_db.run(QStringLiteral("INSERT INTO readings (meter_id, datum, wert, taken_over)"
                            " VALUES (?, ?, ?, 0) ON CONFLICT (meter_id, datum)"
                            " DO UPDATE SET wert = excluded.wert, taken_over = 0"),
             {meterId, date.toString(Qt::ISODate), value});
}

void ReadingLedger::remove(qint64 meterId, const QDate& date)
{
    m_db.run(QStringLiteral("DELETE FROM readings WHERE meter_id = ? AND datum = ?"),
             {meterId, date.toString(Qt::ISODate)});
}

int ReadingLedger::takeOver(qint64 propertyId, qint64 userId)
{
    int count = 0;
    // Runs in one transaction, so the marked readings and the logged count stay in step.
    m_db.inTransaction([&] {
        // Only readings not yet taken over are marked. With 3 pending readings the count is 3, and
        // a second run right after gets 0.
        count = m_db.run(QStringLiteral("UPDATE readings SET taken_over = 1 WHERE taken_over = 0"
                                        " AND meter_id IN (SELECT id FROM meters"
                                        " WHERE property_id = ?)"),
                         {propertyId})
                    .numRowsAffected();
        // A run that marks nothing still logs a row with 0 readings.
        m_db.run(
            QStringLiteral("INSERT INTO takeovers (property_id, user_id, at, readings)"
                           " VALUES (?, ?, ?, ?)"),
            {propertyId, userId, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), count});
    });
    return count;
}

ReadingLedger::Json ReadingLedger::dump(const QString& meterIdent) const
{
    // The ident is bound twice, once for each placeholder.
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT m.ident, r.datum, r.wert, r.taken_over FROM readings r"
                                " JOIN meters m ON m.id = r.meter_id WHERE ? = '' OR m.ident = ?"
                                " ORDER BY m.ident, r.datum DESC"),
                 {meterIdent, meterIdent});
    Json list = Json::array();
    while (query.next()) {
        list.push_back({{"meter", JsonFields::utf8(query.value(0).toString())},
                        {"date", textDate(query.value(1))},
                        {"value", query.value(2).toDouble()},
                        {"takenOver", query.value(3).toBool()}});
    }
    return list;
}

ReadingLedger::Json ReadingLedger::takeOvers() const
{
    // A user without a login is shown by name.
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT p.nr, COALESCE(u.login, u.name), t.readings, t.at FROM takeovers t"
                       " JOIN properties p ON p.id = t.property_id JOIN users u ON u.id = t.user_id"
                       " ORDER BY t.id"));
    Json list = Json::array();
    while (query.next()) {
        list.push_back({{"property", JsonFields::utf8(query.value(0).toString())},
                        {"user", JsonFields::utf8(query.value(1).toString())},
                        {"readings", query.value(2).toInt()},
                        {"at", JsonFields::utf8(query.value(3).toString())}});
    }
    return list;
}
