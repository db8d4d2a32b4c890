#include "ConsumptionPortal.h"

#include "common/LogRedaction.h"
#include "service/MessageSink.h"
#include "utilities/DeviceType.h"
#include "utilities/LaunchUrl.h"
#include "utilities/Platform.h"
#include "views/consumption/bloc/PortalAddress.h"
#include "views/consumption/bloc/StatisticsScreenState.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>

#if defined(ZELVORA_WITH_WEBVIEW) && defined(QT_STATIC)
#include <QtWebView/QtWebView>
#endif

ConsumptionPortal::ConsumptionPortal(QString portalAddress, UrlLauncher& urlLauncher,
                                     MessageSink& messages, QObject* parent)
    : QObject(parent), m_portalAddress(std::move(portalAddress)), m_urlLauncher(urlLauncher),
      m_messages(messages)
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

QString ConsumptionPortal::openAddress(const QUrl& address)
{
    const auto error = launchURL(m_urlLauncher, address.toString(QUrl::FullyEncoded));
    if (error) {
        qWarning().noquote() << shownInLog(*error);
        m_messages.showErrorToast(QStringLiteral("Der Browser konnte nicht geöffnet werden."));
    }
    return error.value_or(QString());
}

QString ConsumptionPortal::shownInLog(const QString& text) const
{
    // The login name follows the portal's address; for a PIN login it is the credential itself.
    const qsizetype at = m_portalAddress.isEmpty() ? -1 : text.indexOf(m_portalAddress);
    const QString shown =
        at < 0 ? text : text.left(at + m_portalAddress.size()) + QStringLiteral("***");
    return redactSecrets(shown);
}

QUrl ConsumptionPortal::addressFor(const QString& loginname) const
{
    return PortalAddress::forLogin(m_portalAddress, loginname);
}

QString ConsumptionPortal::openInBrowser(const QString& loginname)
{
    const QUrl address = addressFor(loginname);
    const QString refusal = PortalAddress::refusalFor(address);
    if (!refusal.isEmpty()) {
        m_messages.showErrorToast(refusal);
        return refusal;
    }
    return openAddress(address);
}

StatisticsScreenState* ConsumptionPortal::createStatisticsScreen(const QString& loginname,
                                                                 QObject* screen)
{
    auto* state = new StatisticsScreenState(*this, addressFor(loginname), getDeviceType(), screen);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
