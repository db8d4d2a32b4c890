#pragma once

#include "store/ListResponseAdapter.h"
#include "views/zaehler/model/LSZaehlerResponse.h"

using LSZaehlerResponseAdapter =
    ListResponseAdapter<LSZaehlerResponse, ZaehlerModel, &LSZaehlerResponse::zaehler, 8>;
