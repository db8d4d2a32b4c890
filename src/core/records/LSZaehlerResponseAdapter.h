#pragma once

#include "records/LSZaehlerResponse.h"
#include "store/ListResponseAdapter.h"

using LSZaehlerResponseAdapter =
    ListResponseAdapter<LSZaehlerResponse, ZaehlerModel, &LSZaehlerResponse::zaehler, 8>;
