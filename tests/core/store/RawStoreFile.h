#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3;

// The store file opened with plain SQLite, to set up or damage rows behind the store's back.
// Every failure throws std::runtime_error, which fails the test that caused it.
class RawStoreFile
{
public:
    explicit RawStoreFile(const QString& path);
    RawStoreFile(const RawStoreFile&) = delete;
    RawStoreFile& operator=(const RawStoreFile&) = delete;
    ~RawStoreFile();

    void exec(const QByteArray& sql);
    qint64 insertListRow(const QString& box, const QByteArray& value);
    QByteArray listValue(qint64 id);
    struct ListRow
    {
        qint64 sequence;
        QByteArray value;
    };
    // As a new connection sees them: only what was committed.
    std::vector<ListRow> listRows(const QString& box);
    std::optional<QByteArray> keyedValue(const QString& box, const QString& key);
    void putKeyed(const QString& box, const QString& key, const QByteArray& value);
    // "ok" for a sound file, else SQLite's findings.
    QString integrityCheck();

private:
    void check(int rc) const;

    sqlite3* m_db = nullptr;
};
