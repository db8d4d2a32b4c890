import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The root of a tenant's "Verbrauch" tab: his page of the consumption portal, running behind
// the app bar. Builds without a web view offer the page in the browser instead; an address
// that is not safe to load shows why instead of the page.
Page {
    id: screen

    readonly property StatisticsScreenState portal: Screens.statisticsScreenState(screen)

    objectName: "statisticsScreen"
    background: Rectangle {
        color: AppPalette.background
    }

    Loader {
        anchors.fill: parent
        active: screen.portal.webViewAvailable && screen.portal.refusal === ""
        // Only loaded where the build has QtWebView, and only now: QtWebView (and QtWebEngine
        // behind it) load with the first consumption view, never at start.
        source: "PortalWebView.qml"
        onLoaded: item.portal = screen.portal
    }
    Label {
        objectName: "portalRefusal"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 500)
        visible: screen.portal.refusal !== ""
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: screen.portal.refusal
        color: AppPalette.text
    }
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 500)
        visible: !screen.portal.webViewAvailable && screen.portal.refusal === ""
        spacing: 16

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Ihre Verbräuche öffnen sich im Browser."
            color: AppPalette.text
        }
        AppButton {
            objectName: "openPortalButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Im Browser öffnen"
            onClicked: screen.portal.openInBrowser()
        }
    }
    CircularLoader {
        objectName: "portalLoadingCircle"
        anchors.centerIn: parent
        visible: screen.portal.webViewAvailable && screen.portal.refusal === "" && screen.portal.loading
    }
    StartScreenAppBar {
        width: parent.width
        height: screen.portal.appBarHeight
        title: "Verbräuche"
        helpTopic: "Mieterportal-Statistiken"
    }
}
