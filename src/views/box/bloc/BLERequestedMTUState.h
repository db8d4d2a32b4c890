#pragma once

#include <QObject>

// The larger MTU has been asked for on the current connection.
class BLERequestedMTUState
{
    Q_GADGET
    Q_PROPERTY(bool mtuRequested MEMBER mtuRequested)
public:
    bool mtuRequested = false;

    BLERequestedMTUState copyWith(bool value) const { return {value}; }
    friend bool operator==(const BLERequestedMTUState&, const BLERequestedMTUState&) = default;
};
