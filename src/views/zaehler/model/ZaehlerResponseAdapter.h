#pragma once

#include "store/ListResponseAdapter.h"
#include "views/zaehler/model/ZaehlerResponse.h"

using ZaehlerResponseAdapter =
    ListResponseAdapter<ZaehlerResponse, ZaehlerModel, &ZaehlerResponse::zaehler, 5>;
