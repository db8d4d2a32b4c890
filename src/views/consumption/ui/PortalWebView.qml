import QtQuick
import QtWebView
import Zelvora

// The portal page in the platform's web view. Scripts run and media plays only after a user's
// gesture: the defaults of every backend (Qt 6.4's WebView has no settings to state them).
// Only the first finished page ends the loading; a page that cannot be loaded shows what the
// platform shows, and the circle stays.
WebView {
    property StatisticsScreenState portal

    objectName: "portalWebView"
    url: portal ? portal.address : ""
    onLoadingChanged: request => {
        if (portal && request.status === WebView.LoadSucceededStatus)
            portal.pageFinished();
    }
}
