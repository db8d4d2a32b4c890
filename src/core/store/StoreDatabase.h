#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one SQLite file behind all boxes. Every change runs in its own transaction and is
// committed with synchronous=FULL, so a change is on disk before the call returns. Statements
// are prepared once and kept until the file is closed.
class StoreDatabase
{
public:
    struct ListRow
    {
        qint64 id;
        // Store-wide save order: strictly increasing over all list writes, never reused.
        qint64 sequence;
        QByteArray value;
    };
    struct RowPlace
    {
        qint64 id;
        qint64 sequence;
    };

    // What a commit waits for. Full keeps the store's promise that a change is on disk when
    // the call returns. Off breaks it and is there only for the test that shows the promise
    // is checked.
    enum class Sync { Full, Off };

    // Opens or creates the file. A file that is not a sound store throws StoreError naming the
    // file; it is left exactly as it was. `vfsName` picks a registered SQLite VFS (tests inject
    // faults that way); empty means SQLite's default.
    explicit StoreDatabase(const QString& filePath, const QString& vfsName = QString(),
                           Sync sync = Sync::Full);
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;
    ~StoreDatabase();

    const QString& filePath() const { return m_filePath; }

    std::optional<QByteArray> keyedValue(const QString& box, const QString& key);
    // One query for every entry of `box` whose key starts with `prefix`, in key order. The
    // value is read only for keys that `wanted` accepts; `take` gets those.
    void keyedValuesWithPrefix(const QString& box, const QString& prefix,
                               const std::function<bool(const QString& key)>& wanted,
                               const std::function<void(QString key, QByteArray value)>& take);
    std::vector<QString> keys(const QString& box);
    void putKeyed(const QString& box, const QString& key, const QByteArray& value);

    std::vector<ListRow> listRows(const QString& box);
    // Without a sequence a fresh one is allocated in the same transaction as the write; a given
    // one is stored as it is (an entry moved from one box to another keeps its place in the
    // save order).
    RowPlace appendListRow(const QString& box, const QByteArray& value,
                           std::optional<qint64> sequence);
    // Returns the sequence the row holds now.
    qint64 replaceListRow(qint64 id, const QByteArray& value, std::optional<qint64> sequence);
    void deleteListRow(qint64 id);

private:
    class Statement;

    void checkIntegrity();
    void createSchema();
    void moveKeyedValuesOffTheKeys();
    void addSequenceColumn();
    qint64 takeSequence(std::optional<qint64> given);
    void exec(const char* sql);
    [[noreturn]] void fail(const char* what) const;
    void inTransaction(const std::function<void()>& change);

    void close();

    QString m_filePath;
    sqlite3* m_db = nullptr;
    // By their SQL text. A statement in use is taken out until its use ends, so a nested use
    // of the same text prepares one of its own.
    std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
};
