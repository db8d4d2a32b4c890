#pragma once

#include "store/StoreValue.h"

#include <map>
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

    // A list of records of kind T; absent or null reads as an empty list.
    template <class T> std::vector<T> records(int number) const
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
            result.push_back(*record);
        }
        return result;
    }

private:
    // nullptr for an absent or null field.
    const StoreValue* field(int number) const;
    [[noreturn]] void wrongKind(int number) const;

    const char* m_recordName;
    std::map<int, StoreValue> m_fields;
};
