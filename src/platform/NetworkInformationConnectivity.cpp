#include "NetworkInformationConnectivity.h"

#include <QDebug>
#include <QNetworkInformation>

NetworkInformationConnectivity::NetworkInformationConnectivity(QObject* parent)
    : Connectivity(parent)
{
    m_hasBackend =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!m_hasBackend) {
        qInfo().noquote() << "No network information backend; connectivity is taken as present";
        return;
    }
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this] { emit connectedChanged(isConnected()); });
}

bool NetworkInformationConnectivity::isConnected() const
{
    if (!m_hasBackend) {
        return true;
    }
    const auto reachability = QNetworkInformation::instance()->reachability();
    // Unknown means the backend cannot tell; do not block requests on a guess.
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

#include "moc_NetworkInformationConnectivity.cpp"
