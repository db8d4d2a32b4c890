#pragma once

#include "store/StoreValue.h"

#include <QByteArray>

#include <typeindex>
#include <vector>

class AdapterRegistry;
class TypeAdapter;

// Writes values in the store's typed encoding. Every value starts with a one-byte tag:
//
//   0 null
//   1 false, 2 true
//   3 integer   8 bytes, little-endian two's complement
//   4 real      8 bytes, little-endian IEEE 754 binary64
//   5 text      4-byte little-endian byte count, then UTF-8
//   6 list      4-byte little-endian element count, then each element as a typed value
//   7 map       4-byte little-endian entry count, then per entry the key (byte count and
//               UTF-8, no tag) and the value as a typed value
//   8 record    1 byte type id, then the adapter's own framing
//
// Adapters frame a record as one byte with the number of fields, then per field one byte with
// the field number and the field's typed value.
class StoreWriter
{
public:
    enum Tag : quint8 { Null, False, True, Integer, Real, Text, List, Map, Record };

    explicit StoreWriter(const AdapterRegistry& adapters);

    // Inline: every field of every record starts with one.
    void writeByte(quint8 byte) { m_bytes.append(char(byte)); }
    void write(const StoreValue& value);

    void writeNull();
    void writeBool(bool value);
    void writeInt(qint64 value);
    void writeReal(double value);
    void writeText(const QString& value);
    // Throws StoreError when no adapter is registered for the record's type.
    void writeRecord(const void* record, std::type_index type);

    template <class T> void writeRecord(const T& record) { writeRecord(&record, typeid(T)); }
    template <class T> void writeRecordList(const std::vector<T>& records)
    {
        writeTag(List);
        writeCount(records.size());
        for (const T& record : records) {
            writeRecord(record);
        }
    }

    // Field helpers for adapters: the field number, then its value (null when absent).
    template <class T> void writeField(quint8 number, const T& value)
    {
        writeByte(number);
        writeFieldValue(value);
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    void writeTag(Tag tag);
    void writeCount(std::size_t count);
    void writeRawText(const QString& value);

    void writeFieldValue(const std::optional<QString>& value);
    void writeFieldValue(const QString& value) { writeText(value); }
    void writeFieldValue(const std::optional<bool>& value);
    void writeFieldValue(const std::optional<int>& value);
    void writeFieldValue(int value) { writeInt(value); }
    void writeFieldValue(const std::optional<double>& value);
    template <class T> void writeFieldValue(const std::vector<T>& records)
    {
        writeRecordList(records);
    }

    const AdapterRegistry& m_adapters;
    // The adapter of the record written last: a list's records are all of one kind.
    std::type_index m_lastType = typeid(void);
    const TypeAdapter* m_lastAdapter = nullptr;
    QByteArray m_bytes;
};
