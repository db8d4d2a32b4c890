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
// were added or removed meanwhile.
class ListBox
{
public:
    // Reads every entry; throws StoreError when one cannot be read.
    ListBox(QString name, StoreDatabase& database, const AdapterRegistry& adapters);

    const QString& name() const { return m_name; }
    int length() const { return int(m_entries.size()); }
    const StoreValue& getAt(int index) const;
    qint64 idAt(int index) const;
    // -1 when no entry has that id (any more).
    int indexOfId(qint64 id) const;
    std::vector<StoreValue> values() const;

    // Each change is durable before it returns; on failure the box is left as it was.
    qint64 add(const StoreValue& value);
    void putAt(int index, const StoreValue& value);
    void deleteAt(int index);
    bool deleteById(qint64 id);

private:
    struct Entry
    {
        qint64 id;
        StoreValue value;
    };

    QByteArray encode(const StoreValue& value) const;
    void checkIndex(int index) const;

    QString m_name;
    StoreDatabase& m_database;
    const AdapterRegistry& m_adapters;
    std::vector<Entry> m_entries;
};
