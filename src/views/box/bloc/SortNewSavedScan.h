#pragma once

#include "box/records/ZaehlerBoxModel.h"

// Orders the installation list's entries in place: first those not installed by number
// ascending, then the installed ones that are not waiting by number descending, last the
// waiting ones (installed, type "00") by number ascending. The list is drawn from its end,
// so on screen the waiting meters come first. Numbers compare as integers; a number that is
// not one goes after those that are, by its text.
void sortNewSavedScan(ZaehlerBoxList& list);

// Installed, but the box has not reported the meter yet.
bool isWaiting(const ZaehlerBoxModel& meter);
