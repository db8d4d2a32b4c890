#pragma once

#include "system/Connectivity.h"

// Connectivity from QNetworkInformation. Where no backend loads, the device is taken as
// connected: a request then fails on its own and takes the offline path.
class NetworkInformationConnectivity : public Connectivity
{
    Q_OBJECT
public:
    explicit NetworkInformationConnectivity(QObject* parent = nullptr);

    bool isConnected() const override;

private:
    bool m_hasBackend = false;
};
