#pragma once

#include <QString>
#include <QUrl>

// The rules for the consumption portal's addresses: how a login name becomes part of one, which
// addresses the application may load, and which pages belong to the portal.
class PortalAddress
{
public:
    // `portal` with the login name appended as one path segment: every character that could
    // end it, start a query or fragment ("/", "?", "#") is encoded. A login of "." or "..",
    // which would walk up the portal's path however it is written, gets an empty address.
    static QUrl forLogin(const QString& portal, const QString& loginname);
    // "" when the address may be loaded; else the German text shown instead: only https, or
    // http to this device itself (the reference service), as for the service's own address.
    static QString refusalFor(const QUrl& address);
    // Same scheme, host and port (the default port of the scheme counted as given).
    static bool sameOrigin(const QUrl& a, const QUrl& b);
    // An address the system may open (browser, mail, telephone) rather than nothing at all.
    static bool isForTheSystem(const QUrl& address);
};
