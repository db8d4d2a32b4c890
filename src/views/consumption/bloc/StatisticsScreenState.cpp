#include "StatisticsScreenState.h"

#include "views/consumption/bloc/ConsumptionPortal.h"

StatisticsScreenState::StatisticsScreenState(QUrl address, DeviceType deviceType,
                                             UrlLauncher& urlLauncher, QObject* parent)
    : QObject(parent), m_address(std::move(address)), m_deviceType(deviceType),
      m_urlLauncher(urlLauncher)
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
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
}

QString StatisticsScreenState::openInBrowser()
{
    const QString error = ConsumptionPortal::openAddress(m_urlLauncher, m_address);
    if (error.isEmpty()) {
        // Nothing loads here any more.
        pageFinished();
    }
    return error;
}
