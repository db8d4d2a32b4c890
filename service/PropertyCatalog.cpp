/*
 * Answers the service's list and lookup requests from SQL tables and returns JSON arrays or small
 * row structs. Lookups made for a user join the `access` table on that user's id, so properties
 * outside his access are not found. Flat and meter lists then take an id from such a lookup.
 * `dataPoints` and `dataPointForTransfer` admit by GUID, or by FTP user and password, and do not
 * take a user id.
 */
#include "PropertyCatalog.h"

#include "JsonFields.h"
#include "ServiceDatabase.h"

using JsonFields::realOrNull;
using JsonFields::textOrNull;

namespace {

// A fragment from the property columns through FROM and the access join. Callers put "SELECT" and
// any extra columns in front and a WHERE clause after it, so the user id is always the first bound
// value.
const QString propertyColumns =
    QStringLiteral("p.id, p.nr, p.guid, p.valid_von, p.valid_bis FROM properties p"
                   " JOIN access a ON a.property_id = p.id AND a.user_id = ?");

// Reads the five property columns starting at `first`; `meter` passes 2 because two meter columns
// come before them.
PropertyRow propertyRow(const QSqlQuery& query, int first)
{
    return {query.value(first).toLongLong(), query.value(first + 1).toString(),
            query.value(first + 2).toString(),
            QDate::fromString(query.value(first + 3).toString(), Qt::ISODate),
            QDate::fromString(query.value(first + 4).toString(), Qt::ISODate)};
}

// Turns an ISO date text into day.month.year, e.g. "2023-12-31" into "31.12.2023".
QString textDate(const QVariant& isoDate)
{
    return QDate::fromString(isoDate.toString(), Qt::ISODate)
        .toString(QStringLiteral("dd.MM.yyyy"));
}

// Same length first, so that a different secret is not found faster than a shorter one.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // A length mismatch sets the difference from the start, and the loop still runs over the
    // shorter text, so texts of different lengths never compare equal.
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    for (qsizetype i = 0; i < qMin(x.size(), y.size()); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

} // namespace

PropertyCatalog::PropertyCatalog(ServiceDatabase& db) : m_db(db) {}

std::optional<PropertyCatalog::Json>
PropertyCatalog::propertyList(qint64 userId, const QString& filter, int limit, int* count) const
{
    // Fetches all of the user's properties; the filter is applied afterwards in C++ so it can
    // match across several columns.
    QSqlQuery query = m_db.run(
        QStringLiteral(
            "SELECT p.abr_bis, p.abr_von, p.ident, p.nr, p.ort, p.plz, p.strasse,"
            " EXISTS (SELECT 1 FROM datapoints d WHERE d.property_id = p.id),"
            " EXISTS (SELECT 1 FROM meters m WHERE m.property_id = p.id AND m.flat_id IS NULL)"
            " FROM properties p JOIN access a ON a.property_id = p.id AND a.user_id = ?"
            " ORDER BY p.nr"),
        {userId});
    // An empty or blank filter keeps every property.
    const QString needle = filter.trimmed();
    Json list = Json::array();
    *count = 0;
    while (query.next()) {
        if (!needle.isEmpty()) {
            // Number, street, postcode and town are joined with spaces in that order, so a filter
            // such as "postcode town" can match across adjacent columns.
            const QString haystack =
                QStringList{query.value(3).toString(), query.value(6).toString(),
                            query.value(5).toString(), query.value(4).toString()}
                    .join(QLatin1Char(' '));
            if (!haystack.contains(needle, Qt::CaseInsensitive))
                continue;
        }
        // With limit 50 the 51st match raises the count to 51 and is not built. Later matches are
        // still counted, so the caller can report the full number. A limit of 0 makes any match
        // give nothing.
        if (++*count > limit)
            continue; // keep counting for the message, build no more records
        list.push_back({
            {"AbrBis", textOrNull(query.value(0))},
            {"AbrVon", textOrNull(query.value(1))},
            {"Ident", textOrNull(query.value(2))},
            {"Nr", textOrNull(query.value(3))},
            {"Ort", textOrNull(query.value(4))},
            {"PLZ", textOrNull(query.value(5))},
            {"Strasse", textOrNull(query.value(6))},
            {"HatBoxDP", query.value(7).toBool()},
            {"HatZaehlerLS", query.value(8).toBool()},
        });
    }
    if (*count > limit)
        return std::nullopt;
    return list;
}

std::optional<PropertyRow> PropertyCatalog::property(qint64 userId, const QString& nr) const
{
    // The bound values follow the placeholders: the user id in the access join, then the number in
    // WHERE.
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT ") + propertyColumns + QStringLiteral(" WHERE p.nr = ?"),
                 {userId, nr});
    if (!query.next())
        return std::nullopt;
    return propertyRow(query, 0);
}

// No user check here: the property passed in has already come from a user-checked lookup.
std::optional<qint64> PropertyCatalog::flat(const PropertyRow& property, const QString& ident) const
{
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT id FROM flats WHERE ident = ? AND property_id = ?"),
                 {ident, property.id});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<MeterRow> PropertyCatalog::meter(qint64 userId, const QString& ident) const
{
    // The meter id and the property-meter flag come first, so the property columns start at index
    // 2. The user id binds before the meter ident.
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT m.id, m.flat_id IS NULL, ") + propertyColumns +
                     QStringLiteral(" JOIN meters m ON m.property_id = p.id"
                                    " WHERE m.ident = ?"),
                 {userId, ident});
    if (!query.next())
        return std::nullopt;
    // The ident is taken from the argument, since the query matched it exactly.
    return MeterRow{query.value(0).toLongLong(), ident, propertyRow(query, 2),
                    query.value(1).toBool()};
}

PropertyCatalog::Json PropertyCatalog::flats(qint64 propertyId) const
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT ident, nr, lage, ort, plz, strasse, nutzer"
                                              " FROM flats WHERE property_id = ? ORDER BY nr"),
                               {propertyId});
    Json list = Json::array();
    while (query.next()) {
        list.push_back({
            {"Ident", textOrNull(query.value(0))},
            {"Nr", query.value(1).toLongLong()},
            {"Lage", textOrNull(query.value(2))},
            {"Ort", textOrNull(query.value(3))},
            {"PLZ", textOrNull(query.value(4))},
            {"Strasse", textOrNull(query.value(5))},
            {"NutzerAktuell", textOrNull(query.value(6))},
        });
    }
    return list;
}

PropertyCatalog::Json PropertyCatalog::flatMeters(qint64 flatId) const
{
    // The conditions are fixed texts from these two callers; only the id is bound as a value.
    return meters(QStringLiteral("m.flat_id = ?"), flatId);
}

PropertyCatalog::Json PropertyCatalog::propertyMeters(qint64 propertyId) const
{
    // Only meters attached to no flat count as the property's own meters.
    return meters(QStringLiteral("m.property_id = ? AND m.flat_id IS NULL"), propertyId);
}

PropertyCatalog::Json PropertyCatalog::meters(const QString& condition, qint64 id) const
{
    // "Alt" is the reading before the newest one; the last reading's keys follow the newest.
    QSqlQuery query = m_db.run(
        QStringLiteral(
            "SELECT (SELECT wert FROM readings r WHERE r.meter_id = m.id"
            "   ORDER BY datum DESC LIMIT 1 OFFSET 1),"
            " m.eichjahr, m.ident, m.ident_typ, f.ident, m.import, m.k_wert,"
            " (SELECT wert FROM readings r WHERE r.meter_id = m.id ORDER BY datum DESC LIMIT 1),"
            " m.nr, m.raum, m.typ, m.znr,"
            " (SELECT datum FROM readings r WHERE r.meter_id = m.id ORDER BY datum DESC LIMIT 1)"
            " FROM meters m LEFT JOIN flats f ON f.id = m.flat_id WHERE ") +
            condition + QStringLiteral(" ORDER BY m.nr"),
        {id});
    Json list = Json::array();
    while (query.next()) {
        list.push_back({
            {"Alt", realOrNull(query.value(0))},
            {"Eichjahr",
             query.value(1).isNull() ? Json(nullptr) : Json(query.value(1).toLongLong())},
            {"Ident", textOrNull(query.value(2))},
            {"IdentTyp", textOrNull(query.value(3))},
            {"IdentWohnung", textOrNull(query.value(4))},
            {"Import", query.value(5).toBool()},
            {"kWert", realOrNull(query.value(6))},
            {"LetzterZaehlerWert", realOrNull(query.value(7))},
            {"Nr", query.value(8).toLongLong()},
            {"Raum", textOrNull(query.value(9))},
            {"Typ", textOrNull(query.value(10))},
            {"ZNr", textOrNull(query.value(11))},
            {"AblesungLetzte", query.value(12).isNull()
                                   ? Json(nullptr)
                                   : Json(JsonFields::utf8(textDate(query.value(12))))},
        });
    }
    return list;
}

std::optional<PropertyCatalog::Json> PropertyCatalog::dataPoints(const QString& guid) const
{
    // The GUID is lowered before comparing, so it matches only GUIDs stored in lower case,
    // whatever case the caller used.
    QSqlQuery property =
        m_db.run(QStringLiteral("SELECT id FROM properties WHERE guid = ?"), {guid.toLower()});
    if (!property.next())
        return std::nullopt;
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT adapter, ftp_pass, ftp_pfad, ftp_user, filter, host, ident, port"
                       " FROM datapoints WHERE property_id = ? ORDER BY ident"),
        {property.value(0)});
    Json list = Json::array();
    while (query.next()) {
        list.push_back({
            {"Adapter", textOrNull(query.value(0))},
            {"FTPPass", textOrNull(query.value(1))},
            {"FTPPfad", textOrNull(query.value(2))},
            {"FTPUser", textOrNull(query.value(3))},
            {"Filter", textOrNull(query.value(4))},
            {"Host", textOrNull(query.value(5))},
            {"Ident", textOrNull(query.value(6))},
            {"Port", textOrNull(query.value(7))},
        });
    }
    return list;
}

std::optional<DataPointRow> PropertyCatalog::dataPointForTransfer(const QString& user,
                                                                  const QString& password) const
{
    // Several data points may share an FTP user. The first one in query order whose password
    // matches is returned.
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT id, ident, ftp_pass FROM datapoints WHERE ftp_user = ?"), {user});
    while (query.next()) {
        if (sameText(password, query.value(2).toString()))
            return DataPointRow{query.value(0).toLongLong(), query.value(1).toString()};
    }
    return std::nullopt;
}

std::optional<PropertyRow>
PropertyCatalog::requestedProperty(qint64 userId, const nlohmann::ordered_json& body) const
{
    // LSNr may come as a JSON string or integer; without it the answer is nothing, the same as for
    // an unknown property.
    const auto lsNr = JsonFields::stringOrInteger(body, "LSNr");
    return lsNr ? property(userId, *lsNr) : std::nullopt;
}
