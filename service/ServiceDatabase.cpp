/*
 * Keeps one SQLite connection to the service's file under a fixed connection name and sends every
 * statement through run(), which prepares it, binds the values in order and throws DatabaseError
 * on any failure. open() must come before anything else. createSchema() then builds all tables in
 * one transaction, and meta()/setMeta() keep key-value pairs in the meta table. inTransaction()
 * wraps work in begin/commit and rolls back when the work throws, so callers see all of a change
 * or none of it.
 */
#include "ServiceDatabase.h"

#include <QFile>
#include <QSqlError>

namespace {

// createSchema() runs these in this order inside one transaction; if any of them fails, no table
// from this list remains.
const char* const schema[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE users (id INTEGER PRIMARY KEY, login TEXT UNIQUE, pin_hash TEXT,"
    " password_hash TEXT, anrede TEXT, name TEXT, vorname TEXT, strasse TEXT, plz TEXT,"
    " ort TEXT, email TEXT, telefon TEXT, fax TEXT, firma TEXT, ist_mieter INTEGER NOT NULL,"
    " ist_ableser INTEGER NOT NULL, kann_ablesen INTEGER NOT NULL, ist_admin INTEGER NOT NULL,"
    " ist_verwalter INTEGER NOT NULL, ist_firma_admin INTEGER NOT NULL)",
    "CREATE TABLE properties (id INTEGER PRIMARY KEY, nr TEXT NOT NULL UNIQUE,"
    " ident TEXT NOT NULL UNIQUE, guid TEXT NOT NULL UNIQUE, strasse TEXT, plz TEXT, ort TEXT,"
    " abr_von TEXT, abr_bis TEXT, valid_von TEXT NOT NULL, valid_bis TEXT NOT NULL)",
    "CREATE TABLE access (user_id INTEGER NOT NULL REFERENCES users(id),"
    " property_id INTEGER NOT NULL REFERENCES properties(id), PRIMARY KEY (user_id, property_id))",
    "CREATE TABLE flats (id INTEGER PRIMARY KEY, ident TEXT NOT NULL UNIQUE,"
    " property_id INTEGER NOT NULL REFERENCES properties(id), nr INTEGER NOT NULL, lage TEXT,"
    " strasse TEXT, plz TEXT, ort TEXT, nutzer TEXT)",
    "CREATE INDEX flats_property ON flats(property_id)",
    // flat_id NULL marks a meter of the property itself.
    "CREATE TABLE meters (id INTEGER PRIMARY KEY, ident TEXT NOT NULL UNIQUE,"
    " property_id INTEGER NOT NULL REFERENCES properties(id), flat_id INTEGER REFERENCES flats(id),"
    " nr INTEGER NOT NULL, typ TEXT, ident_typ TEXT, znr TEXT, raum TEXT, eichjahr INTEGER,"
    " import INTEGER NOT NULL, k_wert REAL)",
    "CREATE INDEX meters_flat ON meters(flat_id)",
    "CREATE INDEX meters_property ON meters(property_id)",
    "CREATE TABLE readings (meter_id INTEGER NOT NULL REFERENCES meters(id), datum TEXT NOT NULL,"
    " wert REAL NOT NULL, taken_over INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (meter_id, datum))",
    "CREATE TABLE datapoints (id INTEGER PRIMARY KEY, ident TEXT NOT NULL UNIQUE,"
    " property_id INTEGER NOT NULL REFERENCES properties(id), adapter TEXT, ftp_user TEXT,"
    " ftp_pass TEXT, ftp_pfad TEXT, filter TEXT, host TEXT, port TEXT)",
    "CREATE TABLE takeovers (id INTEGER PRIMARY KEY, property_id INTEGER NOT NULL,"
    " user_id INTEGER NOT NULL, at TEXT NOT NULL, readings INTEGER NOT NULL)",
    "CREATE TABLE uploads (id INTEGER PRIMARY KEY, datapoint_id INTEGER NOT NULL,"
    " file TEXT NOT NULL, size INTEGER NOT NULL, at TEXT NOT NULL)",
};

} // namespace

ServiceDatabase::ServiceDatabase(QString filePath)
    : m_filePath(std::move(filePath)), m_connectionName(QStringLiteral("zelvora-service"))
{}

ServiceDatabase::~ServiceDatabase()
{
    // Nothing to release when open() never added the connection.
    if (!m_connection.isValid())
        return;
    m_connection.close();
    // The handle is reset before removeDatabase, because Qt warns that the connection is still in
    // use while any QSqlDatabase still refers to it.
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void ServiceDatabase::removeFiles(const QString& filePath)
{
    // WAL mode, set in open(), keeps "-wal" and "-shm" files beside the database. The result of
    // QFile::remove is ignored, so a file that does not exist is simply passed over.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(filePath + QLatin1String(suffix));
}

bool ServiceDatabase::open(QString* error)
{
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(m_filePath);
    if (!m_connection.open()) {
        *error = m_connection.lastError().text();
        return false;
    }
    try {
        run(QStringLiteral("PRAGMA journal_mode=WAL"));
        run(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // SQLite enforces the REFERENCES clauses of the schema only on a connection that has
        // switched foreign_keys on.
        run(QStringLiteral("PRAGMA foreign_keys=ON"));
    } catch (const DatabaseError& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void ServiceDatabase::createSchema()
{
    // SQLite DDL is transactional, so a statement that fails rolls back the tables already
    // created.
    inTransaction([this] {
        for (const char* statement : schema)
            run(QString::fromLatin1(statement));
    });
}

QString ServiceDatabase::meta(const QString& key) const
{
    // A file without a schema answers an empty string instead of throwing over a missing table, so
    // meta() can be read before createSchema() has run.
    if (!m_connection.tables().contains(QStringLiteral("meta")))
        return {};
    QSqlQuery query = run(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key});
    return query.next() ? query.value(0).toString() : QString();
}

void ServiceDatabase::setMeta(const QString& key, const QString& value)
{
    // A key that already exists gets the new value.
    run(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"), {key, value});
}

QSqlQuery ServiceDatabase::run(const QString& sql, const QVariantList& values) const
{
    QSqlQuery query(m_connection);
    // Forward-only: rows can be read once, in order, with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError("prepare failed: " + query.lastError().text().toStdString());
    // Values bind to the "?" placeholders by position: the first value to the first "?".
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError("statement failed: " + query.lastError().text().toStdString());
    return query;
}

qint64 ServiceDatabase::insert(const QString& sql, const QVariantList& values)
{
    // The id SQLite gave the inserted row; it means something only for INSERT statements.
    return run(sql, values).lastInsertId().toLongLong();
}

void ServiceDatabase::begin()
{
    if (!m_connection.transaction())
        throw DatabaseError("cannot begin a transaction");
}

void ServiceDatabase::commit()
{
    if (!m_connection.commit())
        throw DatabaseError("cannot commit a transaction");
}

void ServiceDatabase::rollback()
{
    // The result is ignored because this runs while an exception is already leaving inTransaction,
    // and that exception is the one the caller sees.
    m_connection.rollback();
}
