/*
 * Appends values to one growing byte buffer in the tagged encoding described in the header.
 * `write` dispatches on the variant's alternative; lists and maps recurse element by element.
 * Records go to the adapter registered for their type, which writes its fields back through this
 * writer. The adapter found last is cached by type, so a run of records of one kind looks it up
 * only once. Oversized counts and unregistered record types throw StoreError, and bytes already
 * appended stay in the buffer.
 */
#include "StoreWriter.h"

#include "store/AdapterRegistry.h"
#include "store/StoreError.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

StoreWriter::StoreWriter(const AdapterRegistry& adapters) : m_adapters(adapters) {}

void StoreWriter::writeTag(Tag tag)
{
    writeByte(tag);
}

void StoreWriter::writeCount(std::size_t count)
{
    // Counts take 4 bytes, so 4294967295 is the largest that fits.
    if (count > std::numeric_limits<quint32>::max()) {
        throw StoreError("Value too large for the local store");
    }
    char raw[4];
    qToLittleEndian(quint32(count), raw);
    m_bytes.append(raw, sizeof raw);
}

void StoreWriter::writeRawText(const QString& value)
{
    // Most texts are short and ASCII: their UTF-8 is their UTF-16 units narrowed, written
    // without the array toUtf8() allocates.
    constexpr qsizetype shortText = 256;
    const qsizetype length = value.size();
    const QChar* units = value.constData();
    // Only texts of at most 256 units, all below 0x80, take this path. For them the unit count
    // equals the UTF-8 byte count, so `length` serves as the count. For example, "abc" writes 03
    // 00 00 00 and then 61 62 63.
    if (length <= shortText &&
        std::all_of(units, units + length, [](QChar unit) { return unit.unicode() < 0x80; })) {
        // The buffer size equals the limit checked above, so `length` always fits.
        char ascii[shortText];
        std::transform(units, units + length, ascii,
                       [](QChar unit) { return char(unit.unicode()); });
        writeCount(std::size_t(length));
        m_bytes.append(ascii, length);
        return;
    }
    // Here the byte count is taken from the UTF-8 and differs from the unit count: "ä" is one unit
    // but two bytes.
    const QByteArray utf8 = value.toUtf8();
    writeCount(std::size_t(utf8.size()));
    m_bytes.append(utf8);
}

void StoreWriter::writeNull()
{
    writeTag(Null);
}

void StoreWriter::writeBool(bool value)
{
    writeTag(value ? True : False);
}

void StoreWriter::writeInt(qint64 value)
{
    writeTag(Integer);
    char raw[8];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, sizeof raw);
}

void StoreWriter::writeReal(double value)
{
    writeTag(Real);
    quint64 bits;
    // Copies the bit pattern of the double unchanged so it can be byte-swapped as an integer.
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian(bits, raw);
    m_bytes.append(raw, sizeof raw);
}

void StoreWriter::writeText(const QString& value)
{
    writeTag(Text);
    writeRawText(value);
}

void StoreWriter::writeRecord(const void* record, std::type_index type)
{
    // A null lookup result is cached as well, so each record of an unregistered type throws
    // without looking it up again.
    if (type != m_lastType) {
        m_lastAdapter = m_adapters.byRecordType(type);
        m_lastType = type;
    }
    const TypeAdapter* adapter = m_lastAdapter;
    if (!adapter) {
        throw StoreError(std::string("No adapter registered for ") + type.name());
    }
    writeTag(Record);
    // The type id takes one byte, as the record framing lays out, and comes before the adapter's
    // fields.
    writeByte(quint8(adapter->typeId()));
    adapter->write(*this, record);
}

void StoreWriter::write(const StoreValue& value)
{
    std::visit(
        [this](const auto& data) {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                writeNull();
            } else if constexpr (std::is_same_v<T, bool>) {
                writeBool(data);
            } else if constexpr (std::is_same_v<T, qint64>) {
                writeInt(data);
            } else if constexpr (std::is_same_v<T, double>) {
                writeReal(data);
            } else if constexpr (std::is_same_v<T, QString>) {
                writeText(data);
            } else if constexpr (std::is_same_v<T, StoreList>) {
                writeTag(List);
                writeCount(data.size());
                for (const auto& element : data) {
                    write(element);
                }
            } else if constexpr (std::is_same_v<T, StoreMap>) {
                writeTag(Map);
                writeCount(data.size());
                for (const auto& entry : data) {
                    // Map keys are written as raw text with no tag, while values carry their own
                    // tag.
                    writeRawText(entry.key);
                    write(entry.value);
                }
            } else {
                // The only alternative left is StoreRecord, written through its stored type's
                // adapter.
                writeRecord(data.object.get(), data.type);
            }
        },
        value.data());
}

void StoreWriter::writeFieldValue(const std::optional<QString>& value)
{
    // An empty optional is written as a null tag, so every field number is still followed by a
    // typed value.
    value ? writeText(*value) : writeNull();
}

void StoreWriter::writeFieldValue(const std::optional<bool>& value)
{
    value ? writeBool(*value) : writeNull();
}

void StoreWriter::writeFieldValue(const std::optional<int>& value)
{
    // The int is widened to qint64 and takes the full 8 bytes.
    value ? writeInt(*value) : writeNull();
}

void StoreWriter::writeFieldValue(const std::optional<double>& value)
{
    value ? writeReal(*value) : writeNull();
}
