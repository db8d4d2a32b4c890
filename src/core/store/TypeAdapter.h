#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>

class StoreReader;
class StoreWriter;

// Turns one kind of record into the store's bytes and back. The type id is written with every
// stored record, so it must never change for a kind once released.
class TypeAdapter
{
public:
    virtual ~TypeAdapter() = default;

    virtual int typeId() const = 0;
    virtual std::type_index recordType() const = 0;
    virtual void write(StoreWriter& writer, const void* record) const = 0;
    virtual std::shared_ptr<void> read(StoreReader& reader) const = 0;

    // Equal when of the same kind with the same type id.
    bool operator==(const TypeAdapter& other) const
    {
        return typeid(*this) == typeid(other) && typeId() == other.typeId();
    }
    std::size_t hash() const { return std::hash<int>{}(typeId()); }
};

// Base for the adapter of record type T.
template <class T> class RecordAdapter : public TypeAdapter
{
public:
    std::type_index recordType() const final { return typeid(T); }

    void write(StoreWriter& writer, const void* record) const final
    {
        writeRecord(writer, *static_cast<const T*>(record));
    }
    std::shared_ptr<void> read(StoreReader& reader) const final
    {
        return std::make_shared<T>(readRecord(reader));
    }

protected:
    virtual void writeRecord(StoreWriter& writer, const T& record) const = 0;
    virtual T readRecord(StoreReader& reader) const = 0;
};
