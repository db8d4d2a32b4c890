#include "StoreRecordAdapters.h"

#include "views/liegenschaften/model/LSModelAdapter.h"
#include "views/liegenschaften/model/LSResponseAdapter.h"
#include "views/wohnungen/model/WohnungModelAdapter.h"
#include "views/wohnungen/model/WohnungResponseAdapter.h"
#include "views/zaehler/model/LSZaehlerResponseAdapter.h"
#include "views/zaehler/model/ZaehlerModelAdapter.h"
#include "views/zaehler/model/ZaehlerResponseAdapter.h"
#include "views/zaehler/model/ZaehlerWertModelAdapter.h"
#include "views/zaehler/model/ZaehlerWertResponseAdapter.h"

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
