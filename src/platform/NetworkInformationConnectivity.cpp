/*
 * Reports connectivity through QNetworkInformation. A reachability backend is loaded on the first
 * query, and the outcome of that load is cached. Without a backend, the device always reports
 * connected.
 */
#include "NetworkInformationConnectivity.h"

#include <QDebug>
#include <QNetworkInformation>

NetworkInformationConnectivity::NetworkInformationConnectivity(QObject* parent)
    : Connectivity(parent)
{}

bool NetworkInformationConnectivity::loadBackend() const
{
    if (m_loaded) {
        return m_hasBackend;
    }
    // The object is marked loaded before the attempt, so a failed load is never retried on later
    // calls.
    m_loaded = true;
    m_hasBackend =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!m_hasBackend) {
        qInfo().noquote() << "No network information backend; connectivity is taken as present";
        return false;
    }
    // The const query needs a non-const receiver for the connection. The lambda re-reads the state
    // on each change, so listeners get the same answer isConnected gives.
    auto* self = const_cast<NetworkInformationConnectivity*>(this);
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, self,
            [self] { emit self->connectedChanged(self->isConnected()); });
    return true;
}

bool NetworkInformationConnectivity::isConnected() const
{
    if (!loadBackend()) {
        // No backend means connected, so requests go ahead and fail on their own when offline.
        return true;
    }
    const auto reachability = QNetworkInformation::instance()->reachability();
    // Unknown means the backend cannot tell; do not block requests on a guess.
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

#include "moc_NetworkInformationConnectivity.cpp"
