#pragma once

#include "records/WohnungResponse.h"
#include "store/ListResponseAdapter.h"

using WohnungResponseAdapter =
    ListResponseAdapter<WohnungResponse, WohnungModel, &WohnungResponse::wohnung, 3>;
