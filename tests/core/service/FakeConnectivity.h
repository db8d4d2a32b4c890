#pragma once

#include "system/Connectivity.h"

// Connectivity that the test switches on and off.
class FakeConnectivity : public Connectivity
{
public:
    bool connected = true;

    bool isConnected() const override { return connected; }
    // Switches and tells listeners, as the platform does when the network comes or goes.
    void set(bool on)
    {
        connected = on;
        emit connectedChanged(on);
    }
};
