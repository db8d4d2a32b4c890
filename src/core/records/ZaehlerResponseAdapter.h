#pragma once

#include "records/ZaehlerResponse.h"
#include "store/ListResponseAdapter.h"

using ZaehlerResponseAdapter =
    ListResponseAdapter<ZaehlerResponse, ZaehlerModel, &ZaehlerResponse::zaehler, 5>;
