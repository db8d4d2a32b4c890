/*
 * Turns a tenant's login name into the portal address and opens it, either in the system browser
 * or through a StatisticsScreenState made for an in-app view. openInBrowser checks the address
 * with PortalAddress before openAddress hands it to the UrlLauncher. Every failure reaches the
 * user as an error toast and the caller as text. Log lines pass through shownInLog so that the
 * login name after the portal address is kept out of them.
 */
#include "ConsumptionPortal.h"

#include "common/LogRedaction.h"
#include "platform/LaunchUrl.h"
#include "service/MessageSink.h"
#include "views/consumption/bloc/PortalAddress.h"
#include "views/consumption/bloc/StatisticsScreenState.h"

#include <QDebug>
#include <QJSEngine>

ConsumptionPortal::ConsumptionPortal(QString portalAddress, UrlLauncher& urlLauncher,
                                     MessageSink& messages, QObject* parent)
    : QObject(parent), m_portalAddress(std::move(portalAddress)), m_urlLauncher(urlLauncher),
      m_messages(messages)
{}

// Fixed at build time by ZELVORA_WITH_WEBVIEW, so the property never changes while the program
// runs.
bool ConsumptionPortal::webViewAvailable()
{
#ifdef ZELVORA_WITH_WEBVIEW
    return true;
#else
    return false;
#endif
}

QString ConsumptionPortal::openAddress(const QUrl& address)
{
    // launchURL yields a text only on failure; the fully encoded form keeps the login segment's
    // percent-escapes as forLogin made them.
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
    // Everything after the first occurrence of the portal address is cut, so "failed for
    // <portal>anna" is logged as "failed for <portal>***". An empty portal address would match at
    // 0, hence the -1 guard above.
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
    // A refused address is never handed to the browser; the refusal is toasted and returned just
    // like a launch error.
    if (!refusal.isEmpty()) {
        m_messages.showErrorToast(refusal);
        return refusal;
    }
    return openAddress(address);
}

StatisticsScreenState* ConsumptionPortal::createStatisticsScreen(const QString& loginname,
                                                                 DeviceType deviceType,
                                                                 QObject* screen)
{
    auto* state = new StatisticsScreenState(*this, addressFor(loginname), deviceType, screen);
    // The parent is `screen`, so Qt deletes the state together with it; C++ ownership keeps the
    // QML engine from collecting it once it has been returned to JavaScript.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

#include "moc_ConsumptionPortal.cpp"
