#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <typeindex>
#include <variant>
#include <vector>

class StoreValue;
struct StoreMapEntry;

using StoreList = std::vector<StoreValue>;
// A map keeps the order in which its keys were written.
using StoreMap = std::vector<StoreMapEntry>;

// A record of a registered kind. The object is shared: whoever reads it from an open box gets
// the box's own instance.
struct StoreRecord
{
    int typeId = -1;
    std::type_index type = typeid(void);
    std::shared_ptr<void> object;
};

// One value as the local store keeps it: null, flag, integer, real, text, list, map or record.
class StoreValue
{
public:
    using Data = std::variant<std::monostate, bool, qint64, double, QString, StoreList, StoreMap,
                              StoreRecord>;

    // Defined below StoreMapEntry: building the variant needs every alternative complete.
    StoreValue() = default;
    StoreValue(bool value);
    StoreValue(int value);
    StoreValue(qint64 value);
    StoreValue(double value);
    StoreValue(const QString& value);
    StoreValue(const char* value);
    StoreValue(StoreList value);
    StoreValue(StoreMap value);
    StoreValue(StoreRecord value);

    template <class T> static StoreValue record(int typeId, std::shared_ptr<T> object)
    {
        return StoreValue(StoreRecord{typeId, typeid(T), std::move(object)});
    }

    const Data& data() const { return m_data; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }

    template <class T> const T* as() const { return std::get_if<T>(&m_data); }

    // The record if this value holds one of type T, else nullptr.
    template <class T> std::shared_ptr<T> recordAs() const
    {
        const auto* stored = std::get_if<StoreRecord>(&m_data);
        if (!stored || stored->type != typeid(T)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(stored->object);
    }

    // Looks a key up in a map value; nullptr when this is no map or has no such key.
    const StoreValue* find(const QString& key) const;

private:
    Data m_data;
};

struct StoreMapEntry
{
    QString key;
    StoreValue value;
};

inline StoreValue::StoreValue(bool value) : m_data(value) {}
inline StoreValue::StoreValue(int value) : m_data(qint64(value)) {}
inline StoreValue::StoreValue(qint64 value) : m_data(value) {}
inline StoreValue::StoreValue(double value) : m_data(value) {}
inline StoreValue::StoreValue(const QString& value) : m_data(value) {}
inline StoreValue::StoreValue(const char* value) : m_data(QString::fromUtf8(value)) {}
inline StoreValue::StoreValue(StoreList value) : m_data(std::move(value)) {}
inline StoreValue::StoreValue(StoreMap value) : m_data(std::move(value)) {}
inline StoreValue::StoreValue(StoreRecord value) : m_data(std::move(value)) {}
