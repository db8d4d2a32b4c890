/*
 * Holds what one in-app consumption view needs: the address and its refusal, both fixed at
 * construction, the device layout, and a loading flag that the web view clears. Navigation is
 * filtered by origin. Pages that leave the portal, and the fallback without a web view, go through
 * ConsumptionPortal::openAddress.
 */
#include "StatisticsScreenState.h"

#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/consumption/bloc/PortalAddress.h"

// The refusal is computed once here, since the address never changes afterwards.
StatisticsScreenState::StatisticsScreenState(ConsumptionPortal& portal, QUrl address,
                                             DeviceType deviceType, QObject* parent)
    : QObject(parent), m_portal(portal), m_address(std::move(address)),
      m_refusal(PortalAddress::refusalFor(m_address)), m_deviceType(deviceType)
{}

int StatisticsScreenState::appBarHeightFor(DeviceType deviceType)
{
    return deviceType == DeviceType::Tablet ? 65 : 55;
}

bool StatisticsScreenState::webViewAvailable() const
{
    return ConsumptionPortal::webViewAvailable();
}

void StatisticsScreenState::pageFinished()
{
    // Only the first finished page clears the flag and signals; later pages change nothing.
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
}

bool StatisticsScreenState::isOnPortal(const QUrl& url) const
{
    // The path is ignored, so every page on the portal's scheme, host and port passes, whatever
    // login it belongs to.
    return PortalAddress::sameOrigin(url, m_address);
}

bool StatisticsScreenState::acceptNavigation(const QUrl& url)
{
    if (isOnPortal(url))
        return true;
    // Anything else (javascript:, file:, data:) is only stopped.
    if (PortalAddress::isForTheSystem(url))
        m_portal.openAddress(url);
    // False for every other origin, whether or not the system was given the address.
    return false;
}

QString StatisticsScreenState::openInBrowser()
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    // openAddress has already toasted a launch error; here it is only returned.
    const QString error = m_portal.openAddress(m_address);
    if (error.isEmpty()) {
        // Nothing loads here any more.
        pageFinished();
    }
    return error;
}

#include "moc_StatisticsScreenState.cpp"
