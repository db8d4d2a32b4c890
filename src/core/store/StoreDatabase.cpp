#include "StoreDatabase.h"

#include "store/StoreDatabaseStatement.h"
#include "store/StoreError.h"

#include <QDebug>

#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

StoreDatabase::StoreDatabase(const QString& filePath, const QString& vfsName, Sync sync)
    : m_filePath(filePath)
{
    const QByteArray path = filePath.toUtf8();
    const QByteArray vfs = vfsName.toUtf8();
    const int rc =
        sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        vfsName.isEmpty() ? nullptr : vfs.constData());
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError("Local store " + path.toStdString() + " cannot be opened: " + message);
    }
    try {
        sqlite3_busy_timeout(m_db, 5000);
        // Before anything writes: a damaged file must stay exactly as it is.
        checkIntegrity();
        exec("PRAGMA journal_mode=WAL");
        exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
        inTransaction([this] { createSchema(); });
    } catch (...) {
        close();
        throw;
    }
}

StoreDatabase::~StoreDatabase()
{
    close();
}

// Statements first: a connection with one left unfinalized cannot close, and its log would
// stay beside the file.
void StoreDatabase::close()
{
    for (auto& [sql, statement] : m_statements) {
        sqlite3_finalize(statement);
    }
    m_statements.clear();
    if (sqlite3_close(m_db) != SQLITE_OK) {
        qWarning().noquote() << "Local store" << m_filePath
                             << "not closed cleanly:" << sqlite3_errmsg(m_db);
    }
    m_db = nullptr;
}

namespace {
// What SQLite says of a file whose bytes are not a store's, as against a failure to reach them.
bool damaged(int errorCode)
{
    const int primary = errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
} // namespace

void StoreDatabase::fail(const char* what) const
{
    if (damaged(sqlite3_errcode(m_db))) {
        throw StoreDamagedError("Local store " + m_filePath.toStdString() + ": " + what +
                                " failed: " + sqlite3_errmsg(m_db));
    }
    throw StoreError("Local store " + m_filePath.toStdString() + ": " + what +
                     " failed: " + sqlite3_errmsg(m_db));
}

void StoreDatabase::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        const std::string text = "Local store " + m_filePath.toStdString() + ": " + message;
        if (damaged(sqlite3_errcode(m_db))) {
            throw StoreDamagedError(text);
        }
        throw StoreError(text);
    }
}

void StoreDatabase::checkIntegrity()
{
    Statement check(*this, "PRAGMA quick_check");
    while (check.step()) {
        const QString result = check.text(0);
        if (result != QLatin1String("ok")) {
            throw StoreDamagedError("Local store " + m_filePath.toStdString() +
                                    " is damaged: " + result.toStdString());
        }
    }
}

namespace {
// A rowid table: the key's index holds box and key only, so finding an entry never reads a
// cached list it passes on the way.
constexpr const char* createKeyedEntries = "CREATE TABLE IF NOT EXISTS keyed_entries ("
                                           " box TEXT NOT NULL, key TEXT NOT NULL,"
                                           " value BLOB NOT NULL, PRIMARY KEY (box, key))";
} // namespace

void StoreDatabase::createSchema()
{
    exec(createKeyedEntries);
    moveKeyedValuesOffTheKeys();
    exec("CREATE TABLE IF NOT EXISTS list_entries ("
         " id INTEGER PRIMARY KEY AUTOINCREMENT, box TEXT NOT NULL, value BLOB NOT NULL,"
         " sequence INTEGER NOT NULL)");
    exec("CREATE INDEX IF NOT EXISTS list_entries_by_box ON list_entries (box, id)");
    exec("CREATE TABLE IF NOT EXISTS counters ("
         " name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
    addSequenceColumn();
    // Starts above every id ever handed out, so no old row's order is taken twice.
    exec("INSERT OR IGNORE INTO counters (name, value) VALUES ('listSequence', max("
         " coalesce((SELECT max(sequence) FROM list_entries), 0),"
         " coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'list_entries'), 0)))");
}

// Files written while keyed entries were kept WITHOUT ROWID: there the values lay in the key's
// own b-tree, and SQLite reads the whole of every entry a lookup compares its key with, so each
// put of a cached list read hundreds of kilobytes before writing. The entries move to the
// current layout in the transaction that opens the file; an older version of the application
// reads and writes that layout as it is.
void StoreDatabase::moveKeyedValuesOffTheKeys()
{
    {
        // The statement that made the table, not pragma_table_list: phones may carry an SQLite
        // older than 3.37, which lacks it.
        Statement layout(*this, "SELECT sql FROM sqlite_master"
                                " WHERE type = 'table' AND name = 'keyed_entries'");
        if (!layout.step() ||
            !layout.text(0).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive)) {
            return;
        }
    }
    exec("ALTER TABLE keyed_entries RENAME TO keyed_entries_without_rowid");
    exec(createKeyedEntries);
    exec("INSERT INTO keyed_entries (box, key, value)"
         " SELECT box, key, value FROM keyed_entries_without_rowid");
    exec("DROP TABLE keyed_entries_without_rowid");
}

// Files written before the save order existed: their entries were saved in id order.
void StoreDatabase::addSequenceColumn()
{
    Statement columns(*this, "PRAGMA table_info(list_entries)");
    while (columns.step()) {
        if (columns.text(1) == QLatin1String("sequence")) {
            return;
        }
    }
    exec("ALTER TABLE list_entries ADD COLUMN sequence INTEGER");
    exec("UPDATE list_entries SET sequence = id");
}

qint64 StoreDatabase::takeSequence(std::optional<qint64> given)
{
    if (given) {
        // Keeps the counter ahead of every stored sequence.
        Statement raise(*this, "UPDATE counters SET value = max(value, ?1)"
                               " WHERE name = 'listSequence'");
        raise.bind(1, *given);
        raise.changeOneRow();
        return *given;
    }
    // No RETURNING: SQLite gathers its rows in a temporary table, which costs more than the
    // read after the write.
    Statement(*this, "UPDATE counters SET value = value + 1 WHERE name = 'listSequence'").step();
    Statement read(*this, "SELECT value FROM counters WHERE name = 'listSequence'");
    if (!read.step()) {
        throw StoreError("Local store " + m_filePath.toStdString() + ": no sequence counter");
    }
    return read.integer(0);
}

void StoreDatabase::inTransaction(const std::function<void()>& change)
{
    // Prepared once, like every other statement of a change.
    Statement(*this, "BEGIN IMMEDIATE").step();
    try {
        change();
        Statement(*this, "COMMIT").step();
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<QByteArray> StoreDatabase::keyedValue(const QString& box, const QString& key)
{
    Statement select(*this, "SELECT value FROM keyed_entries WHERE box = ?1 AND key = ?2");
    select.bind(1, box);
    select.bind(2, key);
    if (!select.step()) {
        return std::nullopt;
    }
    return select.blob(0);
}

namespace {
// The least text above every text that starts with `prefix`, in SQLite's byte order: the prefix
// with its last byte raised (bytes of 0xff, which UTF-8 never holds, dropped first). Empty
// when every text from the prefix on starts with it.
QByteArray aboveEveryKeyWith(QByteArray prefix)
{
    while (!prefix.isEmpty() && quint8(prefix.back()) == 0xff) {
        prefix.chop(1);
    }
    if (!prefix.isEmpty()) {
        prefix.back() = char(quint8(prefix.back()) + 1);
    }
    return prefix;
}
} // namespace

void StoreDatabase::keyedValuesWithPrefix(
    const QString& box, const QString& prefix,
    const std::function<bool(const QString& key)>& wanted,
    const std::function<void(QString key, QByteArray value)>& take)
{
    const QByteArray from = prefix.toUtf8();
    const QByteArray below = aboveEveryKeyWith(from);
    // A range of the primary key, so SQLite walks only the entries with the prefix; a value
    // stays unread (its overflow pages untouched) unless its key is wanted.
    Statement select(*this, below.isEmpty() ? "SELECT key, value FROM keyed_entries WHERE box = ?1"
                                              " AND key >= ?2 ORDER BY key"
                                            : "SELECT key, value FROM keyed_entries WHERE box = ?1"
                                              " AND key >= ?2 AND key < ?3 ORDER BY key");
    select.bind(1, box);
    select.bindText(2, from);
    if (!below.isEmpty()) {
        select.bindText(3, below);
    }
    while (select.step()) {
        QString key = select.text(0);
        if (wanted(key)) {
            take(std::move(key), select.blob(1));
        }
    }
}

std::vector<QString> StoreDatabase::keys(const QString& box)
{
    Statement select(*this, "SELECT key FROM keyed_entries WHERE box = ?1 ORDER BY key");
    select.bind(1, box);
    std::vector<QString> result;
    while (select.step()) {
        result.push_back(select.text(0));
    }
    return result;
}

void StoreDatabase::putKeyed(const QString& box, const QString& key, const QByteArray& value)
{
    inTransaction([&] {
        Statement upsert(*this, "INSERT INTO keyed_entries (box, key, value) VALUES (?1, ?2, ?3)"
                                " ON CONFLICT (box, key) DO UPDATE SET value = excluded.value");
        upsert.bind(1, box);
        upsert.bind(2, key);
        upsert.bind(3, value);
        upsert.changeOneRow();
    });
}

std::vector<StoreDatabase::ListRow> StoreDatabase::listRows(const QString& box)
{
    Statement select(*this, "SELECT id, sequence, value FROM list_entries"
                            " WHERE box = ?1 ORDER BY id");
    select.bind(1, box);
    std::vector<ListRow> rows;
    while (select.step()) {
        rows.push_back({select.integer(0), select.integer(1), select.blob(2)});
    }
    return rows;
}

StoreDatabase::RowPlace StoreDatabase::appendListRow(const QString& box, const QByteArray& value,
                                                     std::optional<qint64> sequence)
{
    RowPlace place{};
    inTransaction([&] {
        place.sequence = takeSequence(sequence);
        Statement insert(*this,
                         "INSERT INTO list_entries (box, value, sequence) VALUES (?1, ?2, ?3)");
        insert.bind(1, box);
        insert.bind(2, value);
        insert.bind(3, place.sequence);
        insert.changeOneRow();
        place.id = sqlite3_last_insert_rowid(m_db);
    });
    return place;
}

qint64 StoreDatabase::replaceListRow(qint64 id, const QByteArray& value,
                                     std::optional<qint64> sequence)
{
    qint64 stored = 0;
    inTransaction([&] {
        stored = takeSequence(sequence);
        Statement update(*this, "UPDATE list_entries SET value = ?2, sequence = ?3 WHERE id = ?1");
        update.bind(1, id);
        update.bind(2, value);
        update.bind(3, stored);
        update.changeOneRow();
    });
    return stored;
}

void StoreDatabase::deleteListRow(qint64 id)
{
    inTransaction([&] {
        Statement remove(*this, "DELETE FROM list_entries WHERE id = ?1");
        remove.bind(1, id);
        remove.changeOneRow();
    });
}
