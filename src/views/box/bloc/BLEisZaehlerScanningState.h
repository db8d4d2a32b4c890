#pragma once

#include <QObject>

// The dashboard's scan tab is active, so its timer may poll the scan count.
class BLEisZaehlerScanningState
{
    Q_GADGET
    Q_PROPERTY(bool isZaehlerScanning MEMBER isZaehlerScanning)
public:
    bool isZaehlerScanning = true;

    BLEisZaehlerScanningState copyWith(bool value) const { return {value}; }
    friend bool operator==(const BLEisZaehlerScanningState&,
                           const BLEisZaehlerScanningState&) = default;
};
