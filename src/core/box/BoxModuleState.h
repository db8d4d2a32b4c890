#pragma once

#include "box/records/HerstellerData.h"
#include "box/records/ScanStatusModel.h"
#include "box/records/TypData.h"
#include "box/records/ZaehlerBoxModel.h"

#include <QByteArray>
#include <QList>

#include <optional>

// One box's last answers, kept for the run and shared by that box's screens. A list that is
// absent has not been answered yet; an answer replaces a list wholesale, a failed one leaves it.
struct BoxModuleState
{
    QByteArray response = QByteArray(1, '\x01');  // the last value read from the characteristic
    SharedZaehlerBoxList scanZaehlerBoxList;      // answer to 31, all not saved
    SharedZaehlerBoxList zaehlerListeLangBoxList; // answer to 22, all saved
    SharedZaehlerBoxList combinedZaehlerBoxList;  // the last merge of the two
    std::optional<QList<ScanStatusModel>> statusZaehlerList;   // answer to 40 or 42
    std::optional<QList<HerstellerData>> statusHerstellerList; // answer to 41 or 43
    std::optional<QList<HerstellerData>> chartData1; // manufacturer chart, set by the dashboard
    std::optional<QList<TypData>> chartData2;        // type chart, set by the dashboard
    bool isLoading = false;
    // The connection state as a plain value, for code that reads it between awaits; it follows
    // BLEConnectedCubit (BLEConnectedCubit::mirrorInto).
    bool bleConnected = false;
};
