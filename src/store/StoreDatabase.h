#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one SQLite file behind all boxes. Every change runs in its own transaction and is
// committed with synchronous=FULL, so a change is on disk before the call returns.
class StoreDatabase
{
public:
    struct ListRow
    {
        qint64 id;
        QByteArray value;
    };

    // Opens or creates the file. A file that is not a sound store throws StoreError naming the
    // file; it is left exactly as it was.
    explicit StoreDatabase(const QString& filePath);
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;
    ~StoreDatabase();

    const QString& filePath() const { return m_filePath; }

    std::optional<QByteArray> keyedValue(const QString& box, const QString& key);
    std::vector<QString> keys(const QString& box);
    void putKeyed(const QString& box, const QString& key, const QByteArray& value);

    std::vector<ListRow> listRows(const QString& box);
    qint64 appendListRow(const QString& box, const QByteArray& value);
    void replaceListRow(qint64 id, const QByteArray& value);
    void deleteListRow(qint64 id);

private:
    class Statement;

    void checkIntegrity();
    void exec(const char* sql);
    [[noreturn]] void fail(const char* what) const;
    void inTransaction(const std::function<void()>& change);

    QString m_filePath;
    sqlite3* m_db = nullptr;
};
