/*
 * Static rules for the portal's addresses: forLogin builds one, refusalFor decides whether it may
 * be loaded, and sameOrigin and isForTheSystem sort the pages a web view navigates to. The helpers
 * in the anonymous namespace supply the port defaults and the loopback test that these rules
 * compare on.
 */
#include "PortalAddress.h"

#include <QHostAddress>

namespace {

// An omitted port counts as the scheme's default, so https without a port and https with 443 both
// give 443 and are one origin.
int effectivePort(const QUrl& url)
{
    if (url.scheme() == QLatin1String("https"))
        return url.port(443);
    if (url.scheme() == QLatin1String("http"))
        return url.port(80);
    // For another scheme without an explicit port this is -1, so two such addresses still compare
    // equal.
    return url.port();
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name other than "localhost" parses as a null address and matches neither loopback
    // address.
    const QHostAddress address(host);
    return address == QHostAddress(QHostAddress::LocalHost) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6);
}

} // namespace

QUrl PortalAddress::forLogin(const QString& portal, const QString& loginname)
{
    // toPercentEncoding leaves only letters, digits and "-._~" unescaped, so "a/b?c" becomes
    // "a%2Fb%3Fc".
    const QByteArray segment = QUrl::toPercentEncoding(loginname);
    // "." and ".." cannot be made one harmless segment: QUrl decodes "%2E" back to ".", and
    // browsers take "%2E%2E" for ".." anyway. Such a login gets no address at all.
    if (segment == "." || segment == "..")
        return {};
    // StrictMode turns malformed input into an invalid QUrl, which refusalFor then rejects as
    // invalid.
    return QUrl(portal + QString::fromLatin1(segment), QUrl::StrictMode);
}

QString PortalAddress::refusalFor(const QUrl& address)
{
    // Checked first, so the empty address that forLogin gives for "." or ".." gets the
    // invalid-address text.
    if (!address.isValid() || address.host().isEmpty())
        return QStringLiteral("Die Adresse des Verbrauchsportals ist ungültig.");
    if (address.scheme() == QLatin1String("https"))
        return {};
    if (address.scheme() == QLatin1String("http") && isLoopback(address.host()))
        return {};
    return QStringLiteral("Das Verbrauchsportal wird nur über eine sichere Verbindung (https) "
                          "geöffnet. Bitte wenden Sie sich an Ihre Verwaltung.");
}

bool PortalAddress::sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && effectivePort(a) == effectivePort(b);
}

bool PortalAddress::isForTheSystem(const QUrl& address)
{
    static const QStringList schemes = {QStringLiteral("https"), QStringLiteral("http"),
                                        QStringLiteral("mailto"), QStringLiteral("tel")};
    return schemes.contains(address.scheme());
}
