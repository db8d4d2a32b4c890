/*
 * Parses the address strictly, lets the launcher check it and then open it, and returns error text
 * when either step fails.
 */
#include "LaunchUrl.h"

#include "platform/UrlLauncher.h"

std::optional<QString> launchURL(UrlLauncher& launcher, const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!launcher.canLaunch(address) || !launcher.launch(address)) {
        return QStringLiteral("Could not launch ") + url;
    }
    return std::nullopt;
}
