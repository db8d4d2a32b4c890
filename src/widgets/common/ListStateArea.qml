pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The list area of a screen: the loading circle, a message, or the list itself.
Item {
    id: area

    property bool loaded: false
    property bool failed: false
    property string message
    default property alias content: holder.data
    // A pull on the message asks for the list again, as on the list itself.
    signal refreshRequested

    Layout.fillWidth: true
    Layout.fillHeight: true

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !area.loaded && !area.failed
    }
    RefreshableListView {
        objectName: "listMessageArea"
        anchors.fill: parent
        visible: area.failed
        model: area.failed ? 1 : 0
        onRefreshRequested: area.refreshRequested()
        delegate: Label {
            objectName: "listMessage"
            width: ListView.view.width
            padding: 16
            text: area.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppPalette.text
            font.pixelSize: 16
        }
    }
    Item {
        id: holder
        anchors.fill: parent
        visible: area.loaded
    }
}
