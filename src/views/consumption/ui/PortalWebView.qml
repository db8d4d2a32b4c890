import QtQuick
import QtWebView
import Zelvora

// The portal page in the platform's web view; only the first finished page ends the loading.
WebView {
    property StatisticsScreenState portal

    url: portal ? portal.address : ""
    onLoadingChanged: request => {
        if (portal && request.status === WebView.LoadSucceededStatus)
            portal.pageFinished();
    }
}
