#pragma once

#include <QObject>

// The box device reports the connected state.
class BLEConnectedState
{
    Q_GADGET
    Q_PROPERTY(bool isConnected MEMBER isConnected)
public:
    bool isConnected = false;

    BLEConnectedState copyWith(bool value) const { return {value}; }
    friend bool operator==(const BLEConnectedState&, const BLEConnectedState&) = default;
};
