#include "RecordAdapters.h"

#include "records/LSModelAdapter.h"
#include "records/LSResponseAdapter.h"
#include "records/LSZaehlerResponseAdapter.h"
#include "records/WohnungModelAdapter.h"
#include "records/WohnungResponseAdapter.h"
#include "records/ZaehlerModelAdapter.h"
#include "records/ZaehlerResponseAdapter.h"
#include "records/ZaehlerWertModelAdapter.h"
#include "records/ZaehlerWertResponseAdapter.h"
#include "store/LocalStore.h"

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
