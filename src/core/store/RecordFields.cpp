/*
 * Parses a record's field section into a vector indexed by field number, then serves typed reads
 * from it. Each accessor returns nullopt for an absent or null field and throws through
 * `wrongKind` when the stored kind does not match.
 */
#include "RecordFields.h"

#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <limits>
#include <string>

RecordFields::RecordFields(StoreReader& reader, const char* recordName) : m_recordName(recordName)
{
    const int count = reader.readByte();
    // Records number their fields from 0 on: one allocation holds them all.
    m_fields.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // A number beyond the count grows the vector: count 3 with a field numbered 5 gives size
        // 6, and fields 3 and 4 stay null.
        const auto number = std::size_t(reader.readByte());
        if (number >= m_fields.size()) {
            m_fields.resize(number + 1);
        }
        // A later field with the same number overwrites the earlier one.
        m_fields[number] = reader.read();
    }
}

const StoreValue* RecordFields::field(int number) const
{
    if (number < 0 || std::size_t(number) >= m_fields.size() ||
        m_fields[std::size_t(number)].isNull()) {
        return nullptr;
    }
    return &m_fields[std::size_t(number)];
}

void RecordFields::wrongKind(int number) const
{
    throw StoreError("Field " + std::to_string(number) + " of stored " + m_recordName +
                     " has the wrong kind");
}

std::optional<QString> RecordFields::text(int number) const
{
    const StoreValue* value = field(number);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* text = value->as<QString>()) {
        return *text;
    }
    // `wrongKind` never returns, so no return value is needed after it.
    wrongKind(number);
}

std::optional<bool> RecordFields::flag(int number) const
{
    const StoreValue* value = field(number);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* flag = value->as<bool>()) {
        return *flag;
    }
    wrongKind(number);
}

std::optional<int> RecordFields::integer(int number) const
{
    const StoreValue* value = field(number);
    if (!value) {
        return std::nullopt;
    }
    const auto* integer = value->as<qint64>();
    // Integers are stored as `qint64`. A value outside `int`'s range, such as 3000000000, counts
    // as the wrong kind instead of being truncated.
    if (!integer || *integer < std::numeric_limits<int>::min() ||
        *integer > std::numeric_limits<int>::max()) {
        wrongKind(number);
    }
    return int(*integer);
}

std::optional<double> RecordFields::real(int number) const
{
    const StoreValue* value = field(number);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* real = value->as<double>()) {
        return *real;
    }
    // A stored whole number is accepted as a real and widened.
    if (const auto* integer = value->as<qint64>()) {
        return double(*integer);
    }
    wrongKind(number);
}
