#pragma once

#include "records/ZaehlerWertResponse.h"
#include "store/ListResponseAdapter.h"

using ZaehlerWertResponseAdapter =
    ListResponseAdapter<ZaehlerWertResponse, ZaehlerWertModel, &ZaehlerWertResponse::zwList, 7>;
