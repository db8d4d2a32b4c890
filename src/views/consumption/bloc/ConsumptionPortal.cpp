#include "ConsumptionPortal.h"

#include "utilities/DeviceType.h"
#include "utilities/LaunchUrl.h"
#include "views/consumption/bloc/StatisticsScreenState.h"

#include <QDebug>
#include <QJSEngine>

ConsumptionPortal::ConsumptionPortal(QString portalAddress, UrlLauncher& urlLauncher,
                                     QObject* parent)
    : QObject(parent), m_portalAddress(std::move(portalAddress)), m_urlLauncher(urlLauncher)
{}

bool ConsumptionPortal::webViewAvailable()
{
#ifdef ZELVORA_WITH_WEBVIEW
    return true;
#else
    return false;
#endif
}

QString ConsumptionPortal::openAddress(UrlLauncher& urlLauncher, const QUrl& address)
{
    const auto error = launchURL(urlLauncher, address.toString(QUrl::FullyEncoded));
    if (error) {
        qWarning().noquote() << *error;
    }
    return error.value_or(QString());
}

QUrl ConsumptionPortal::addressFor(const QString& loginname) const
{
    return QUrl(m_portalAddress + QString::fromLatin1(QUrl::toPercentEncoding(loginname)),
                QUrl::StrictMode);
}

QString ConsumptionPortal::openInBrowser(const QString& loginname)
{
    return openAddress(m_urlLauncher, addressFor(loginname));
}

StatisticsScreenState* ConsumptionPortal::createStatisticsScreen(const QString& loginname,
                                                                 QObject* screen)
{
    auto* state =
        new StatisticsScreenState(addressFor(loginname), getDeviceType(), m_urlLauncher, screen);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
