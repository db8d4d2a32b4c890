/*
 * Decodes the tagged byte encoding into a StoreValue, reading from a cursor over bytes it holds by
 * reference, so those bytes must outlive the reader. read takes one tag byte and dispatches on it.
 * Lists, maps and records recurse back into read, and a record hands its fields to the adapter
 * registered for its type id, which reads through this same reader. Each fixed-size read first
 * asks need whether enough bytes remain. Nesting bounds the depth, and m_promised keeps a count
 * from reserving more than the remaining bytes could fill.
 */
#include "StoreReader.h"

#include "store/AdapterRegistry.h"
#include "store/StoreError.h"
#include "store/StoreWriter.h"

#include <QtEndian>

#include <cstring>
#include <string>

// Counts one level of lists, maps and records for as long as it is read.
class StoreReader::Nesting
{
public:
    explicit Nesting(StoreReader& reader) : m_reader(reader)
    {
        // The depth is undone here because a constructor that throws never runs its destructor.
        if (++m_reader.m_depth > maxDepth) {
            --m_reader.m_depth;
            throw StoreError("Stored value nested deeper than " + std::to_string(maxDepth) +
                             " levels");
        }
    }
    ~Nesting() { --m_reader.m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    StoreReader& m_reader;
};

StoreReader::StoreReader(const AdapterRegistry& adapters, const QByteArray& bytes)
    : m_adapters(adapters), m_bytes(bytes)
{}

void StoreReader::endsEarly()
{
    throw StoreRangeError();
}

// A damaged count must not reserve gigabytes: every element takes at least some bytes, and the
// bytes left must hold those of this container and of every open one around it.
void StoreReader::promise(qint64 count)
{
    // Example: an outer list of 3 promises 3, and reading its first element leaves 2. If that
    // element is a list of 5, at least 7 bytes must remain, or StoreRangeError is thrown before
    // anything is reserved.
    need(m_promised + count);
    m_promised += count;
}

quint32 StoreReader::readCount()
{
    need(4);
    // Counts are 4-byte little-endian unsigned integers.
    const quint32 count = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return count;
}

QString StoreReader::readRawText()
{
    const quint32 length = readCount();
    need(qsizetype(length));
    const QString text = QString::fromUtf8(m_bytes.constData() + m_pos, qsizetype(length));
    m_pos += qsizetype(length);
    return text;
}

StoreValue StoreReader::read()
{
    const quint8 tag = readByte();
    switch (tag) {
    case StoreWriter::Null:
        return {};
    case StoreWriter::False:
        return false;
    case StoreWriter::True:
        return true;
    case StoreWriter::Integer: {
        need(8);
        const qint64 value = qFromLittleEndian<qint64>(m_bytes.constData() + m_pos);
        m_pos += 8;
        return value;
    }
    case StoreWriter::Real: {
        need(8);
        const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
        m_pos += 8;
        double value;
        // memcpy turns the 8 bytes into the double they encode without breaking aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case StoreWriter::Text:
        return readRawText();
    case StoreWriter::List:
        return readList();
    case StoreWriter::Map:
        return readMap();
    case StoreWriter::Record:
        return readRecord();
    default:
        throw StoreError("Unknown value tag " + std::to_string(tag) + " in the local store");
    }
}

StoreValue StoreReader::readEntire()
{
    StoreValue value = read();
    if (!atEnd()) {
        // Trailing bytes throw StoreError rather than StoreRangeError, because the value itself
        // was complete.
        throw StoreError("Stored value followed by " + std::to_string(m_bytes.size() - m_pos) +
                         " unexpected bytes");
    }
    return value;
}

StoreList StoreReader::readList()
{
    const Nesting level(*this);
    const quint32 count = readCount();
    // At least the tag byte per element.
    promise(count);
    StoreList list;
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        // The element's byte leaves the promise as it is read, so a nested container is checked
        // only against the siblings still to come.
        m_promised -= 1;
        list.push_back(read());
    }
    return list;
}

StoreMap StoreReader::readMap()
{
    const Nesting level(*this);
    const quint32 count = readCount();
    // At least the key's byte count and the value's tag per entry.
    constexpr qint64 entrySize = 5;
    // Example: a map of 3 entries promises 15 bytes.
    promise(entrySize * count);
    StoreMap map;
    map.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        m_promised -= entrySize;
        QString key = readRawText();
        map.push_back({std::move(key), read()});
    }
    return map;
}

StoreValue StoreReader::readRecord()
{
    const Nesting level(*this);
    // The type id is a single byte, so it lies between 0 and 255.
    const int typeId = readByte();
    const TypeAdapter* adapter = m_adapters.byTypeId(typeId);
    if (!adapter) {
        throw StoreError("No adapter registered for type id " + std::to_string(typeId));
    }
    // The adapter reads the record's fields inside this level, so a container within a record
    // counts one level deeper.
    return StoreRecord{typeId, adapter->recordType(), adapter->read(*this)};
}
