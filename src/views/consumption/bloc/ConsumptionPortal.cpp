#include "ConsumptionPortal.h"

#include "utilities/DeviceType.h"
#include "utilities/LaunchUrl.h"
#include "utilities/Platform.h"
#include "views/consumption/bloc/StatisticsScreenState.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>

#if defined(ZELVORA_WITH_WEBVIEW) && defined(QT_STATIC)
#include <QtWebView/QtWebView>
#endif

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

void ConsumptionPortal::prepareWebView()
{
#ifdef ZELVORA_WITH_WEBVIEW
#ifdef QT_STATIC
    // Static Qt has no start-up hook that prepares the web view's plug-in.
    QtWebView::initialize();
#elif !defined(Q_OS_ANDROID)
    // Only the phones' "Verbrauch" tab shows the portal inside the application; the desktop
    // hands it to the browser. Where the phone screens run on a desktop (the platform
    // override), QtWebEngine backs the view and draws through the global shared OpenGL context,
    // which exists only when asked for before the application object; without it the first
    // web view aborts the process. Everywhere else that context would only delay the first
    // frame: making it loads the OpenGL driver before anything else starts.
    if (Platform::flags().isMobile) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
#endif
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
