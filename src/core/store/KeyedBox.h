#pragma once

#include "store/StoreValue.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AdapterRegistry;
class StoreDatabase;

// A box whose entries are addressed by text keys. A value is decoded once, on first read, and
// the decoded instance is kept: changing a record read from the box changes what later reads
// return in this run, but the file changes only by a new put of that key. A key found missing
// is remembered as missing until it is put: only this box writes the file while it is open.
class KeyedBox
{
public:
    KeyedBox(QString name, StoreDatabase& database, const AdapterRegistry& adapters);

    const QString& name() const { return m_name; }

    // A stored value that cannot be decoded is logged and read as a miss, so a cached list is
    // fetched again and its next put replaces it. Throws StoreError when the file cannot be
    // read at all.
    std::optional<StoreValue> get(const QString& key);
    // A key holding a record of another kind is logged and read as a miss, too.
    template <class T> std::shared_ptr<T> getRecord(const QString& key)
    {
        const auto value = get(key);
        if (!value || value->isNull()) {
            return nullptr;
        }
        auto record = value->recordAs<T>();
        if (!record) {
            logWrongKind(key);
        }
        return record;
    }

    // Written through before it returns; on failure the box is left as it was.
    void put(const QString& key, const StoreValue& value);
    template <class T> void putRecord(const QString& key, std::shared_ptr<T> record)
    {
        put(key, StoreValue::record(typeIdOf(typeid(T)), std::move(record)));
    }

    // Drops the decoded instance of `key`; the next read decodes the file's copy again. For
    // work that writes many entries it will not read again.
    void forget(const QString& key) { m_decoded.remove(key); }

    bool containsKey(const QString& key);
    std::vector<QString> keys();

    // Reads those of `keys` that start with `prefix` and were not read yet in one query over
    // the entries with that prefix, and remembers the missing ones, so that getting them one by
    // one afterwards asks nothing of the file. An entry that cannot be decoded is left for get()
    // to report. Throws StoreError when the file cannot be read.
    void preload(const QString& prefix, const std::vector<QString>& keys);

private:
    int typeIdOf(std::type_index type) const;
    void logWrongKind(const QString& key) const;

    QString m_name;
    StoreDatabase& m_database;
    const AdapterRegistry& m_adapters;
    // A key is in one of the two, or in neither when it was not looked up yet (or its entry
    // cannot be decoded).
    QHash<QString, StoreValue> m_decoded;
    QSet<QString> m_missing;
};
