#pragma once

#include "store/ListResponseAdapter.h"
#include "views/wohnungen/model/WohnungResponse.h"

using WohnungResponseAdapter =
    ListResponseAdapter<WohnungResponse, WohnungModel, &WohnungResponse::wohnung, 3>;
