#pragma once

#include "box/records/ZaehlerBoxModel.h"

#include <QString>

// The merge: removes from the scan list, in place, every entry whose number is on the
// installation list, and answers a new list of the remaining scan entries followed by the
// installation list.
SharedZaehlerBoxList combinedList(ZaehlerBoxList& scanList, const ZaehlerBoxList& installed);

// The numbers of the saved entries in list order, comma-separated: the input of command 24.
QString addWhiteList(const ZaehlerBoxList& meters);
