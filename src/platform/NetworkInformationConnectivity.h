#pragma once

#include "system/Connectivity.h"

// Connectivity from QNetworkInformation. Where no backend loads, the device is taken as
// connected: a request then fails on its own and takes the offline path.
// The backend is loaded when the state is first asked for, not at start: loading it probes
// the system bus and starts GIO's network monitor, and the login screen never asks. Changes
// are signalled from then on; nothing acts on a change before it has asked once.
class NetworkInformationConnectivity : public Connectivity
{
    Q_OBJECT
public:
    explicit NetworkInformationConnectivity(QObject* parent = nullptr);

    bool isConnected() const override;

private:
    bool loadBackend() const;

    mutable bool m_loaded = false;
    mutable bool m_hasBackend = false;
};
