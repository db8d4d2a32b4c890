#pragma once

#include "records/RecordAdapters.h"
#include "store/LocalStore.h"
#include "store/StoreReader.h"
#include "store/StoreWriter.h"

#include <memory>

// A store in a fresh directory with the application's record adapters.
inline std::unique_ptr<LocalStore> openStore(const QString& directory,
                                             const QString& vfsName = QString())
{
    auto store = std::make_unique<LocalStore>();
    registerRecordAdapters(*store);
    store->init(directory, vfsName);
    return store;
}

// Writes a record with its adapter and reads it back through the store's encoding.
template <class T> T roundTrip(const AdapterRegistry& adapters, const T& record)
{
    StoreWriter writer(adapters);
    writer.writeRecord(record);
    StoreReader reader(adapters, writer.bytes());
    const auto value = reader.read();
    return *value.template recordAs<T>();
}
