#pragma once

#include "store/StoreValue.h"

#include <QString>

#include <optional>
#include <vector>

class AdapterRegistry;
class StoreDatabase;

// A box whose entries are addressed by position (0 = oldest). Appends go to the end, a
// replacement overwrites in place, a deletion moves later entries down by one. Each entry
// also has an id that never changes, so a caller can find "its" entry again after others
// were added or removed meanwhile, and a sequence: the store-wide order in which entries were
// saved, renewed by every replacement and kept across restarts.
class ListBox
{
public:
    // Reads every entry. One that cannot be decoded is logged and left out (its row stays in
    // the file untouched); positions count only the readable entries. Throws StoreError when
    // the box's rows cannot be read at all.
    ListBox(QString name, StoreDatabase& database, const AdapterRegistry& adapters);

    const QString& name() const { return m_name; }
    int length() const { return int(m_entries.size()); }
    const StoreValue& getAt(int index) const;
    qint64 idAt(int index) const;
    // -1 when no entry has that id (any more).
    int indexOfId(qint64 id) const;
    qint64 sequenceAt(int index) const;
    std::vector<StoreValue> values() const;

    // Each change is durable before it returns; on failure the box is left as it was.
    // Without a sequence the entry gets a fresh one; a given one is kept (a post moved from
    // another box keeps its place in the save order). Returns the entry's id.
    qint64 add(const StoreValue& value, std::optional<qint64> sequence = std::nullopt);
    // A replacement is a newer save: without a sequence it gets a fresh one.
    void putAt(int index, const StoreValue& value, std::optional<qint64> sequence = std::nullopt);
    void deleteAt(int index);
    bool deleteById(qint64 id);

private:
    struct Entry
    {
        qint64 id;
        qint64 sequence;
        StoreValue value;
    };

    QByteArray encode(const StoreValue& value) const;
    void checkIndex(int index) const;

    QString m_name;
    StoreDatabase& m_database;
    const AdapterRegistry& m_adapters;
    std::vector<Entry> m_entries;
};
