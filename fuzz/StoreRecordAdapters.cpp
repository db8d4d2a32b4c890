#include "StoreRecordAdapters.h"

#include "records/LSModelAdapter.h"
#include "records/LSResponseAdapter.h"
#include "records/LSZaehlerResponseAdapter.h"
#include "records/WohnungModelAdapter.h"
#include "records/WohnungResponseAdapter.h"
#include "records/ZaehlerModelAdapter.h"
#include "records/ZaehlerResponseAdapter.h"
#include "records/ZaehlerWertModelAdapter.h"
#include "records/ZaehlerWertResponseAdapter.h"

const AdapterRegistry& storeRecordAdapters()
{
    static const AdapterRegistry adapters = [] {
        AdapterRegistry registry;
        registry.registerAdapter(std::make_unique<LSResponseAdapter>());
        registry.registerAdapter(std::make_unique<LSModelAdapter>());
        registry.registerAdapter(std::make_unique<WohnungResponseAdapter>());
        registry.registerAdapter(std::make_unique<WohnungModelAdapter>());
        registry.registerAdapter(std::make_unique<ZaehlerModelAdapter>());
        registry.registerAdapter(std::make_unique<ZaehlerResponseAdapter>());
        registry.registerAdapter(std::make_unique<LSZaehlerResponseAdapter>());
        registry.registerAdapter(std::make_unique<ZaehlerWertModelAdapter>());
        registry.registerAdapter(std::make_unique<ZaehlerWertResponseAdapter>());
        return registry;
    }();
    return adapters;
}
