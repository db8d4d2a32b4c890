#pragma once

#include "store/StoreDatabase.h"
#include "store/StoreError.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

// One use of a prepared statement from the store's cache, prepared on its first use. However
// the scope is left, the statement is reset (ending its read, forgetting its bindings, clearing
// an error it met) and goes back to the cache for the next use.
class StoreDatabase::Statement
{
public:
    Statement(StoreDatabase& db, const char* sql) : m_db(db)
    {
        auto cached = db.m_statements.find(std::string_view(sql));
        if (cached == db.m_statements.end()) {
            cached = db.m_statements.emplace(sql, nullptr).first;
            if (sqlite3_prepare_v2(db.m_db, sql, -1, &cached->second, nullptr) != SQLITE_OK) {
                // A text that does not prepare is not kept.
                sqlite3_finalize(cached->second);
                db.m_statements.erase(cached);
                db.fail("prepare");
            }
        }
        m_use = db.m_statements.extract(cached);
        m_stmt = m_use.mapped();
    }
    ~Statement()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        auto returned = m_db.m_statements.insert(std::move(m_use));
        if (!returned.inserted) {
            // A nested use of the same text put its own back first.
            sqlite3_finalize(returned.node.mapped());
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QString& text) { bindText(index, text.toUtf8()); }
    void bind(int index, const QByteArray& blob)
    {
        const QByteArray& held = hold(blob);
        check(sqlite3_bind_blob(m_stmt, index, held.constData(), int(held.size()), SQLITE_STATIC));
    }
    void bind(int index, qint64 value) { check(sqlite3_bind_int64(m_stmt, index, value)); }
    // Text as bytes, compared as they are: SQLite does not check that they are UTF-8.
    void bindText(int index, const QByteArray& utf8)
    {
        const QByteArray& held = hold(utf8);
        check(sqlite3_bind_text(m_stmt, index, held.constData(), int(held.size()), SQLITE_STATIC));
    }

    // True while a row is there.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            m_db.fail("step");
        }
        return false;
    }

    // Runs a write to its end. A write that touched no row (or several) found the file other
    // than the box believes it is; the transaction around it is rolled back.
    void changeOneRow()
    {
        while (step()) {
        }
        const int changed = sqlite3_changes(m_db.m_db);
        if (changed != 1) {
            throw StoreError("Local store " + m_db.m_filePath.toStdString() + ": " +
                             std::to_string(changed) + " rows changed where one was expected");
        }
    }

    QByteArray blob(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    QString text(int column) const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    // A bound value is kept until the use ends rather than copied by SQLite: a copy of a
    // QByteArray shares its bytes, and a cached list of 10,000 readings is 300 kB.
    const QByteArray& hold(const QByteArray& bytes)
    {
        m_held.push_back(bytes);
        return m_held.back();
    }

    void check(int rc)
    {
        if (rc != SQLITE_OK) {
            m_db.fail("bind");
        }
    }

    StoreDatabase& m_db;
    decltype(StoreDatabase::m_statements)::node_type m_use;
    sqlite3_stmt* m_stmt = nullptr;
    // Destroyed after the destructor's body has cleared the bindings.
    std::vector<QByteArray> m_held;
};
