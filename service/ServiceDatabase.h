#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <stdexcept>

// A failed statement. The message names the statement's error, never its bound values.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The service's SQLite file (WAL). All statements are prepared with bound values.
class ServiceDatabase
{
public:
    explicit ServiceDatabase(QString filePath);
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    // Deletes the database file with its WAL companions.
    static void removeFiles(const QString& filePath);

    bool open(QString* error);
    void createSchema();

    QString meta(const QString& key) const;
    void setMeta(const QString& key, const QString& value);

    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const;
    qint64 insert(const QString& sql, const QVariantList& values);

    template <typename Work> void inTransaction(Work&& work)
    {
        begin();
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

private:
    void begin();
    void commit();
    void rollback();

    QString m_filePath;
    QString m_connectionName;
    QSqlDatabase m_connection;
};
