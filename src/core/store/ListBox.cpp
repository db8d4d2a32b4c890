#include "ListBox.h"

#include "store/StoreDatabase.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"
#include "store/StoreWriter.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <string>

ListBox::ListBox(QString name, StoreDatabase& database, const AdapterRegistry& adapters)
    : m_name(std::move(name)), m_database(database), m_adapters(adapters)
{
    for (const auto& row : m_database.listRows(m_name)) {
        // One damaged entry must not cost the others (or the start): it is set aside, left
        // on disk as it is for someone to look at, and the box works with the rest.
        try {
            StoreReader reader(m_adapters, row.value);
            m_entries.push_back({row.id, row.sequence, reader.readEntire()});
        } catch (const std::exception& error) {
            qWarning().noquote() << "Local store: entry" << row.id << "of box" << m_name
                                 << "cannot be read and is set aside:" << error.what();
        }
    }
}

void ListBox::checkIndex(int index) const
{
    if (index < 0 || index >= length()) {
        throw StoreError("Position " + std::to_string(index) + " is outside box " +
                         m_name.toStdString() + " of length " + std::to_string(length()));
    }
}

const StoreValue& ListBox::getAt(int index) const
{
    checkIndex(index);
    return m_entries[std::size_t(index)].value;
}

qint64 ListBox::idAt(int index) const
{
    checkIndex(index);
    return m_entries[std::size_t(index)].id;
}

int ListBox::indexOfId(qint64 id) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [id](const Entry& entry) { return entry.id == id; });
    return it == m_entries.end() ? -1 : int(it - m_entries.begin());
}

qint64 ListBox::sequenceAt(int index) const
{
    checkIndex(index);
    return m_entries[std::size_t(index)].sequence;
}

std::vector<StoreValue> ListBox::values() const
{
    std::vector<StoreValue> result;
    result.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        result.push_back(entry.value);
    }
    return result;
}

QByteArray ListBox::encode(const StoreValue& value) const
{
    StoreWriter writer(m_adapters);
    writer.write(value);
    return writer.bytes();
}

qint64 ListBox::add(const StoreValue& value, std::optional<qint64> sequence)
{
    // Everything that can throw happens before the write, so the box never differs from the
    // file: the copy and the room for it are made first, the moves after cannot fail.
    Entry entry{0, 0, value};
    m_entries.reserve(m_entries.size() + 1);
    const auto place = m_database.appendListRow(m_name, encode(value), sequence);
    entry.id = place.id;
    entry.sequence = place.sequence;
    m_entries.push_back(std::move(entry));
    return place.id;
}

void ListBox::putAt(int index, const StoreValue& value, std::optional<qint64> sequence)
{
    checkIndex(index);
    auto& entry = m_entries[std::size_t(index)];
    StoreValue copy = value;
    entry.sequence = m_database.replaceListRow(entry.id, encode(value), sequence);
    entry.value = std::move(copy);
}

void ListBox::deleteAt(int index)
{
    checkIndex(index);
    m_database.deleteListRow(m_entries[std::size_t(index)].id);
    m_entries.erase(m_entries.begin() + index);
}

bool ListBox::deleteById(qint64 id)
{
    const int index = indexOfId(id);
    if (index < 0) {
        return false;
    }
    deleteAt(index);
    return true;
}
