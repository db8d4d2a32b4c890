/*
 * Opens the store's SQLite file on a connection of its own, so tests can plant rows, read them
 * back and check the file without going through the store. Each method prepares one statement,
 * binds its arguments, steps it and finalizes it before passing the step result to check, so a
 * failing statement is released before the exception leaves. The connection lives from the
 * constructor to the destructor, and the class cannot be copied, so exactly one object closes it.
 */
#include "RawStoreFile.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

RawStoreFile::RawStoreFile(const QString& path)
{
    // sqlite3_open can hand back a connection even when it fails, so it is closed before throwing;
    // a constructor that throws never reaches the destructor.
    const int rc = sqlite3_open(path.toUtf8().constData(), &m_db);
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    // Waits up to five seconds for a lock held by another connection to the file, such as a store
    // still open, instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
}

RawStoreFile::~RawStoreFile()
{
    sqlite3_close(m_db);
}

void RawStoreFile::check(int rc) const
{
    // One check serves prepare, exec and step results, so a step's SQLITE_ROW and SQLITE_DONE
    // count as success next to SQLITE_OK.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string("raw store access failed: ") + sqlite3_errmsg(m_db));
    }
}

void RawStoreFile::exec(const QByteArray& sql)
{
    check(sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr));
}

qint64 RawStoreFile::insertListRow(const QString& box, const QByteArray& value)
{
    sqlite3_stmt* insert = nullptr;
    // The sequence is 1000 above the highest in the whole table, not only in this box: on an empty
    // table the first row gets 1000, the next 2000.
    check(sqlite3_prepare_v2(m_db,
                             "INSERT INTO list_entries (box, value, sequence)"
                             " VALUES (?1, ?2, (SELECT coalesce(max(sequence), 0) + 1000"
                             " FROM list_entries))",
                             -1, &insert, nullptr));
    const QByteArray name = box.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local UTF-8 array may go away before
    // the step.
    sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert);
    sqlite3_finalize(insert);
    check(rc);
    return sqlite3_last_insert_rowid(m_db);
}

QByteArray RawStoreFile::listValue(qint64 id)
{
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(m_db, "SELECT value FROM list_entries WHERE id = ?1", -1, &select,
                             nullptr));
    sqlite3_bind_int64(select, 1, id);
    const int rc = sqlite3_step(select);
    QByteArray value;
    if (rc == SQLITE_ROW) {
        // A zero-length blob comes back as a null pointer with size 0, which gives an empty array,
        // so an empty planted row still equals an empty QByteArray.
        value = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                           sqlite3_column_bytes(select, 0));
    }
    sqlite3_finalize(select);
    // Checked only after finalize so the statement is released; any result but a row, a missing id
    // included, throws.
    if (rc != SQLITE_ROW) {
        throw std::runtime_error("no list row " + std::to_string(id));
    }
    return value;
}

std::vector<RawStoreFile::ListRow> RawStoreFile::listRows(const QString& box)
{
    sqlite3_stmt* select = nullptr;
    // Ordered by id, that is by insertion, so rows come out in the order they were added whatever
    // sequences they carry.
    check(sqlite3_prepare_v2(m_db,
                             "SELECT sequence, value FROM list_entries WHERE box = ?1 ORDER BY id",
                             -1, &select, nullptr));
    const QByteArray name = box.toUtf8();
    sqlite3_bind_text(select, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    std::vector<ListRow> rows;
    int rc;
    // Stops at the first result that is not a row; check then lets SQLITE_DONE pass and throws on
    // an error.
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(select, 0),
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 1)),
                                   sqlite3_column_bytes(select, 1))});
    }
    sqlite3_finalize(select);
    check(rc);
    return rows;
}

std::optional<QByteArray> RawStoreFile::keyedValue(const QString& box, const QString& key)
{
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(m_db, "SELECT value FROM keyed_entries WHERE box = ?1 AND key = ?2",
                             -1, &select, nullptr));
    const QByteArray name = box.toUtf8();
    const QByteArray keyText = key.toUtf8();
    sqlite3_bind_text(select, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(select, 2, keyText.constData(), int(keyText.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select);
    std::optional<QByteArray> value;
    if (rc == SQLITE_ROW) {
        value = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                           sqlite3_column_bytes(select, 0));
    }
    sqlite3_finalize(select);
    check(rc);
    return value;
}

void RawStoreFile::putKeyed(const QString& box, const QString& key, const QByteArray& value)
{
    sqlite3_stmt* upsert = nullptr;
    check(sqlite3_prepare_v2(m_db,
                             "INSERT OR REPLACE INTO keyed_entries (box, key, value)"
                             " VALUES (?1, ?2, ?3)",
                             -1, &upsert, nullptr));
    const QByteArray name = box.toUtf8();
    const QByteArray keyText = key.toUtf8();
    sqlite3_bind_text(upsert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, keyText.constData(), int(keyText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(upsert, 3, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(upsert);
    sqlite3_finalize(upsert);
    check(rc);
}

QString RawStoreFile::integrityCheck()
{
    sqlite3_stmt* pragma = nullptr;
    check(sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &pragma, nullptr));
    QString result;
    int rc;
    while ((rc = sqlite3_step(pragma)) == SQLITE_ROW) {
        // Rows are joined without a separator, so the result is exactly "ok" only when SQLite
        // reports nothing else.
        result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0)));
    }
    sqlite3_finalize(pragma);
    check(rc);
    return result;
}
