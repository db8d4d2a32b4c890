/*
 * Builds a fresh set of the nine record adapters, one for each stored layout, all owned by the
 * returned vector. Both the store and the tools that only encode stored values take their adapters
 * from here, so both see the same layouts in the same order.
 */
#include "RecordAdapterList.h"

#include "records/LSModelAdapter.h"
#include "records/LSResponseAdapter.h"
#include "records/LSZaehlerResponseAdapter.h"
#include "records/WohnungModelAdapter.h"
#include "records/WohnungResponseAdapter.h"
#include "records/ZaehlerModelAdapter.h"
#include "records/ZaehlerResponseAdapter.h"
#include "records/ZaehlerWertModelAdapter.h"
#include "records/ZaehlerWertResponseAdapter.h"

// Four record adapters and five list response adapters built from ListResponseAdapter; the two
// meter list responses get separate adapters even though both hold ZaehlerModel.
std::vector<std::unique_ptr<TypeAdapter>> recordAdapterList()
{
    std::vector<std::unique_ptr<TypeAdapter>> adapters;
    // Every adapter is created anew, so each call returns an independent set that the caller can
    // move into a store.
    adapters.push_back(std::make_unique<LSResponseAdapter>());
    adapters.push_back(std::make_unique<LSModelAdapter>());
    adapters.push_back(std::make_unique<WohnungResponseAdapter>());
    adapters.push_back(std::make_unique<WohnungModelAdapter>());
    adapters.push_back(std::make_unique<ZaehlerModelAdapter>());
    adapters.push_back(std::make_unique<ZaehlerResponseAdapter>());
    adapters.push_back(std::make_unique<LSZaehlerResponseAdapter>());
    adapters.push_back(std::make_unique<ZaehlerWertModelAdapter>());
    adapters.push_back(std::make_unique<ZaehlerWertResponseAdapter>());
    return adapters;
}
