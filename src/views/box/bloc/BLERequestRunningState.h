#pragma once

#include <QObject>

// A box command started by a screen has not yet been finished by that screen.
class BLERequestRunningState
{
    Q_GADGET
    Q_PROPERTY(bool requestRunning MEMBER requestRunning)
public:
    bool requestRunning = false;

    BLERequestRunningState copyWith(bool value) const { return {value}; }
    friend bool operator==(const BLERequestRunningState&, const BLERequestRunningState&) = default;
};
