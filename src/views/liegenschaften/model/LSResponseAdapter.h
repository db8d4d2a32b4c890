#pragma once

#include "store/ListResponseAdapter.h"
#include "views/liegenschaften/model/LSResponse.h"

using LSResponseAdapter = ListResponseAdapter<LSResponse, LSModel, &LSResponse::ls, 0>;
