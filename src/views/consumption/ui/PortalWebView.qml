import QtQuick
import QtWebView
import Zelvora

// The portal page in the platform's web view. Scripts run and media plays only after a user's
// gesture: the defaults of every backend (Qt 6.4's WebView has no settings to state them).
// Only the first finished page ends the loading; a page that cannot be loaded shows what the
// platform shows, and the circle stays. The view stays on the portal's origin: a page of
// another one is handed to the browser as it starts and stopped here (Qt 6.4's WebView has no
// navigation request to refuse it earlier); where the backend has gone on all the same, the
// view returns to the last page of the portal as soon as the foreign address shows.
WebView {
    id: view

    property StatisticsScreenState portal
    property url portalPage: portal ? portal.address : ""

    function returnToPortal() {
        if (view.url.toString() !== view.portalPage.toString())
            view.url = view.portalPage;
    }

    objectName: "portalWebView"
    url: portal ? portal.address : ""
    // A navigation that went on after its stop may end without a load status of its own: the
    // address it left in the view is what tells.
    onUrlChanged: {
        if (portal && view.url.toString() !== "" && !portal.isOnPortal(view.url))
            Qt.callLater(view.returnToPortal);
    }
    onLoadingChanged: request => {
        if (!portal)
            return;
        if (request.status === WebView.LoadStartedStatus) {
            if (!portal.acceptNavigation(request.url)) {
                view.stop();
                Qt.callLater(view.returnToPortal);
            }
            return;
        }
        if (!portal.isOnPortal(request.url)) {
            Qt.callLater(view.returnToPortal);
            return;
        }
        if (request.status === WebView.LoadSucceededStatus) {
            view.portalPage = request.url;
            portal.pageFinished();
        }
    }
}
