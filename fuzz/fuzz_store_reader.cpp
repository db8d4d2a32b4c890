// libFuzzer target over the local store's typed-value reader with every record adapter
// registered, on arbitrary bytes: damaged stored values may only fail with StoreError.
#include "StoreRecordAdapters.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const AdapterRegistry& adapters = storeRecordAdapters();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    StoreReader reader(adapters, bytes);
    try {
        while (!reader.atEnd()) {
            reader.read();
        }
    } catch (const StoreError&) {
    }
    return 0;
}
