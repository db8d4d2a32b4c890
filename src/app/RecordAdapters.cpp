/*
 * Registers nine record adapters with the local store. Each is moved in as a unique_ptr, so the
 * store takes ownership of them. Response and Model adapters of the same kind are registered side
 * by side, with LSZaehlerResponseAdapter as the only response adapter that has no model partner
 * here.
 */
#include "RecordAdapters.h"

#include "store/LocalStore.h"
#include "views/liegenschaften/model/LSModelAdapter.h"
#include "views/liegenschaften/model/LSResponseAdapter.h"
#include "views/wohnungen/model/WohnungModelAdapter.h"
#include "views/wohnungen/model/WohnungResponseAdapter.h"
#include "views/zaehler/model/LSZaehlerResponseAdapter.h"
#include "views/zaehler/model/ZaehlerModelAdapter.h"
#include "views/zaehler/model/ZaehlerResponseAdapter.h"
#include "views/zaehler/model/ZaehlerWertModelAdapter.h"
#include "views/zaehler/model/ZaehlerWertResponseAdapter.h"

// The store must exist before this call; nothing here checks for adapters that are already
// registered.
void registerRecordAdapters(LocalStore& store)
{
    store.registerAdapter(std::make_unique<LSResponseAdapter>());
    store.registerAdapter(std::make_unique<LSModelAdapter>());
    store.registerAdapter(std::make_unique<WohnungResponseAdapter>());
    store.registerAdapter(std::make_unique<WohnungModelAdapter>());
    store.registerAdapter(std::make_unique<ZaehlerModelAdapter>());
    store.registerAdapter(std::make_unique<ZaehlerResponseAdapter>());
    store.registerAdapter(std::make_unique<LSZaehlerResponseAdapter>());
    store.registerAdapter(std::make_unique<ZaehlerWertModelAdapter>());
    store.registerAdapter(std::make_unique<ZaehlerWertResponseAdapter>());
}
