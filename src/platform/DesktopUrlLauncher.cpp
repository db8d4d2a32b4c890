/*
 * Opens addresses through the desktop's default handlers, after a scheme check.
 */
#include "DesktopUrlLauncher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::canLaunch(const QUrl& url) const
{
    // Only these schemes pass. An invalid URL, or any other scheme such as file, is refused before
    // launch.
    static const QStringList schemes{"http", "https", "mailto", "tel", "itms-apps", "market"};
    return url.isValid() && schemes.contains(url.scheme());
}

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

#include "moc_DesktopUrlLauncher.cpp"
