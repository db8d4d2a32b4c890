#pragma once

#include "store/ListResponseAdapter.h"
#include "views/zaehler/model/ZaehlerWertResponse.h"

using ZaehlerWertResponseAdapter =
    ListResponseAdapter<ZaehlerWertResponse, ZaehlerWertModel, &ZaehlerWertResponse::zwList, 7>;
