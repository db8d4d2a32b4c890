#pragma once

#include "records/LSResponse.h"
#include "store/ListResponseAdapter.h"

using LSResponseAdapter = ListResponseAdapter<LSResponse, LSModel, &LSResponse::ls, 0>;
