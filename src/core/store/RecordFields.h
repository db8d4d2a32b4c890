#pragma once

#include "store/StoreValue.h"

#include <optional>
#include <vector>

class StoreReader;

// The fields of one stored record by number, as an adapter reads them: a count byte, then
// field number and typed value per field. Later duplicates of a number win; a number that was
// not read stays absent. A field of the wrong kind throws StoreError.
class RecordFields
{
public:
    RecordFields(StoreReader& reader, const char* recordName);

    std::optional<QString> text(int number) const;
    std::optional<bool> flag(int number) const;
    std::optional<int> integer(int number) const;
    std::optional<double> real(int number) const;

    // A list of records of kind T; absent or null reads as an empty list. The records are
    // moved out, not copied: they were decoded for these fields and nothing else holds them.
    template <class T> std::vector<T> takeRecords(int number)
    {
        std::vector<T> result;
        const StoreValue* value = field(number);
        if (!value) {
            return result;
        }
        const auto* list = value->as<StoreList>();
        if (!list) {
            wrongKind(number);
        }
        result.reserve(list->size());
        for (const auto& element : *list) {
            const auto record = element.recordAs<T>();
            if (!record) {
                wrongKind(number);
            }
            result.push_back(std::move(*record));
        }
        return result;
    }

private:
    // nullptr for an absent or null field.
    const StoreValue* field(int number) const;
    [[noreturn]] void wrongKind(int number) const;

    const char* m_recordName;
    // By field number; one that was not read is null, as an absent one reads.
    std::vector<StoreValue> m_fields;
};
