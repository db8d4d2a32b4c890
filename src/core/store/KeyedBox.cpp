/*
 * Keeps two per-box caches in front of the database: `get` and `containsKey` check `m_decoded`,
 * then `m_missing`, and only then the file, recording what they learn. `put` encodes first, writes
 * through, and only then updates both caches. `preload` fills the caches for many keys with one
 * prefix query. An entry that cannot be decoded goes into neither cache, so every read of it
 * reaches the file again.
 */
#include "KeyedBox.h"

#include "store/AdapterRegistry.h"
#include "store/StoreDatabase.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"
#include "store/StoreWriter.h"

#include <QDebug>

#include <exception>

KeyedBox::KeyedBox(QString name, StoreDatabase& database, const AdapterRegistry& adapters)
    : m_name(std::move(name)), m_database(database), m_adapters(adapters)
{}

std::optional<StoreValue> KeyedBox::get(const QString& key)
{
    const auto known = m_decoded.constFind(key);
    if (known != m_decoded.constEnd()) {
        return *known;
    }
    if (m_missing.contains(key)) {
        return std::nullopt;
    }
    // Reached only for a key that is in neither cache.
    const auto bytes = m_database.keyedValue(m_name, key);
    if (!bytes) {
        m_missing.insert(key);
        return std::nullopt;
    }
    StoreValue value;
    try {
        StoreReader reader(m_adapters, *bytes);
        value = reader.readEntire();
    } catch (const std::exception& error) {
        // Left in the file as it is: only a put of this key replaces it. Not remembered as
        // missing, so every read reports it again.
        qWarning().noquote() << "Local store: entry" << key << "of box" << m_name
                             << "cannot be read and counts as missing:" << error.what();
        return std::nullopt;
    }
    m_decoded.insert(key, value);
    return value;
}

void KeyedBox::put(const QString& key, const StoreValue& value)
{
    // Encoding and `putKeyed` both run before the caches change. A throw from either leaves
    // `m_decoded` and `m_missing` as they were.
    StoreWriter writer(m_adapters);
    writer.write(value);
    m_database.putKeyed(m_name, key, writer.bytes());
    m_decoded.insert(key, value);
    // Without this, a key found missing earlier would keep reading as missing after its put.
    m_missing.remove(key);
}

bool KeyedBox::containsKey(const QString& key)
{
    if (m_decoded.contains(key)) {
        return true;
    }
    if (m_missing.contains(key)) {
        return false;
    }
    // Only asks whether bytes are stored, without decoding. A stored but undecodable entry counts
    // as present here while `get()` reports it as a miss.
    const bool stored = m_database.keyedValue(m_name, key).has_value();
    if (!stored) {
        m_missing.insert(key);
    }
    return stored;
}

std::vector<QString> KeyedBox::keys()
{
    return m_database.keys(m_name);
}

void KeyedBox::preload(const QString& prefix, const std::vector<QString>& keys)
{
    // Skips keys outside the prefix and keys already known either way. Duplicates in `keys`
    // collapse in the set.
    QSet<QString> unread;
    for (const QString& key : keys) {
        if (key.startsWith(prefix) && !m_decoded.contains(key) && !m_missing.contains(key)) {
            unread.insert(key);
        }
    }
    if (unread.isEmpty()) {
        return;
    }
    // The first callback lets the query pass over rows whose key was not asked for; the second
    // receives each wanted row.
    m_database.keyedValuesWithPrefix(
        m_name, prefix, [&](const QString& key) { return unread.contains(key); },
        [&](QString key, QByteArray bytes) {
            // Removed before decoding, so a row that fails to decode is not then marked missing by
            // the `unite` below.
            unread.remove(key);
            try {
                StoreReader reader(m_adapters, bytes);
                m_decoded.insert(key, reader.readEntire());
            } catch (const std::exception&) {
                // Left unread: get() reports it, as it does at every read of it.
            }
        });
    // What the query did not find is not in the file.
    m_missing.unite(unread);
}

int KeyedBox::typeIdOf(std::type_index type) const
{
    // An unregistered type throws here, so `putRecord` fails before anything is encoded or
    // written.
    const TypeAdapter* adapter = m_adapters.byRecordType(type);
    if (!adapter) {
        throw StoreError(std::string("No adapter registered for ") + type.name());
    }
    return adapter->typeId();
}

void KeyedBox::logWrongKind(const QString& key) const
{
    qWarning().noquote() << "Local store: entry" << key << "of box" << m_name
                         << "holds another kind of record and counts as missing";
}
