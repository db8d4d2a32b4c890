#pragma once

#include "box/records/ZaehlerBoxModel.h"

// One row of the installation list: the meter's values when the row was last fed, and whether
// the box has yet to report the installed meter.
struct MontageRow
{
    ZaehlerBoxModel meter;
    bool waiting = false;
};
