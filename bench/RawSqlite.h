#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <string>

// A bare SQLite connection for the floors the store's figures are held against: what SQLite
// itself costs for the same reads and commits, with statements prepared once and nothing of the
// store's own around them. Any error ends the benchmark; a floor must not be quietly wrong.
class RawSqlite
{
public:
    explicit RawSqlite(const QString& path)
    {
        check(sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    ~RawSqlite()
    {
        for (auto& [sql, statement] : m_statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(m_db);
    }

    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }

    // Runs a statement without results to its end.
    void run(const char* sql) { finish(statement(sql)); }

    // One insert of `value`, inside whatever transaction is open.
    void insert(const char* insertSql, const QByteArray& value)
    {
        sqlite3_stmt* statement = this->statement(insertSql);
        bindBlob(statement, 1, value);
        finish(statement);
    }

    // One transaction around one insert of `value`, committed with a full sync.
    void commitInsert(const char* insertSql, const QByteArray& value)
    {
        run("BEGIN IMMEDIATE");
        insert(insertSql, value);
        run("COMMIT");
    }

    // The value of one keyed entry of the store's file, copied out as the store copies it.
    QByteArray keyedValue(const QString& box, const QString& key)
    {
        sqlite3_stmt* select =
            statement("SELECT value FROM keyed_entries WHERE box = ?1 AND key = ?2");
        bindText(select, 1, box);
        bindText(select, 2, key);
        QByteArray value;
        if (sqlite3_step(select) == SQLITE_ROW) {
            value = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                               sqlite3_column_bytes(select, 0));
        }
        check(sqlite3_reset(select));
        return value;
    }

private:
    sqlite3_stmt* statement(const char* sql)
    {
        sqlite3_stmt*& statement = m_statements[sql];
        if (!statement) {
            check(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr));
        }
        return statement;
    }

    void finish(sqlite3_stmt* statement)
    {
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        check(sqlite3_reset(statement));
    }

    void bindBlob(sqlite3_stmt* statement, int index, const QByteArray& value)
    {
        check(sqlite3_bind_blob(statement, index, value.constData(), int(value.size()),
                                SQLITE_STATIC));
    }

    void bindText(sqlite3_stmt* statement, int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        check(sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                                SQLITE_TRANSIENT));
    }

    void check(int rc) const
    {
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "raw SQLite floor failed: %s\n",
                         m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
            std::exit(1);
        }
    }

    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};
