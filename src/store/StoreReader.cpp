/*
 * Decodes the store's tagged byte encoding into StoreValue trees. Every step calls need first,
 * which throws StoreRangeError when fewer bytes remain than asked for, so a truncated value never
 * reads past the buffer. m_pos advances only after the bytes were checked. read dispatches on the
 * leading tag byte and recurses for list and map elements. A record's payload is handed to the
 * TypeAdapter registered for its type id, which goes on reading from this same reader and
 * position.
 */
#include "StoreReader.h"

#include "store/AdapterRegistry.h"
#include "store/StoreError.h"
#include "store/StoreWriter.h"

#include <QtEndian>

#include <cstring>
#include <string>

StoreReader::StoreReader(const AdapterRegistry& adapters, const QByteArray& bytes)
    : m_adapters(adapters), m_bytes(bytes)
{}

void StoreReader::need(qsizetype count) const
{
    // Written as remaining < count rather than m_pos + count > size, so the sum cannot overflow; a
    // negative count also fails. Example: with 10 bytes and m_pos 8, need(4) compares 2 < 4 and
    // throws.
    if (count < 0 || m_bytes.size() - m_pos < count) {
        throw StoreRangeError();
    }
}

quint8 StoreReader::readByte()
{
    need(1);
    return quint8(m_bytes[m_pos++]);
}

quint32 StoreReader::readCount()
{
    need(4);
    // Counts and text lengths are 4-byte little-endian unsigned values.
    const quint32 count = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return count;
}

QString StoreReader::readRawText()
{
    const quint32 length = readCount();
    need(qsizetype(length));
    // The length counts UTF-8 bytes, not characters.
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
        // The double's bit pattern is stored as a little-endian 64-bit integer; memcpy
        // reinterprets those bits as the double.
        const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
        m_pos += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case StoreWriter::Text:
        return readRawText();
    case StoreWriter::List: {
        const quint32 count = readCount();
        StoreList list;
        // Every element takes at least its tag byte; a damaged count must not reserve gigabytes.
        need(qsizetype(count));
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            list.push_back(read());
        }
        return list;
    }
    case StoreWriter::Map: {
        const quint32 count = readCount();
        // Same guard as for lists: each entry takes at least one byte, so count bytes must remain
        // before anything is reserved.
        need(qsizetype(count));
        StoreMap map;
        map.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            QString key = readRawText();
            // Entries are appended in their stored order; nothing here checks for a repeated key.
            map.push_back({std::move(key), read()});
        }
        return map;
    }
    case StoreWriter::Record: {
        // The type id is a single byte, so it lies between 0 and 255.
        const int typeId = readByte();
        const TypeAdapter* adapter = m_adapters.byTypeId(typeId);
        if (!adapter) {
            throw StoreError("No adapter registered for type id " + std::to_string(typeId));
        }
        // The adapter reads the record's own fields from this reader, advancing the shared
        // position.
        return StoreRecord{typeId, adapter->recordType(), adapter->read(*this)};
    }
    default:
        throw StoreError("Unknown value tag " + std::to_string(tag) + " in the local store");
    }
}
