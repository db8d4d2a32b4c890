import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The one message area of the window. It only draws what the messenger's lanes show: snack bars
// on the desktop; on phones the toasts and the attention bar, each from its own lane.
Item {
    id: area

    readonly property MessageLane toastLane: Messages.toasts
    readonly property MessageLane barLane: Messages.bars
    // Phones: toasts, and the attention bar beside them.
    readonly property bool toastLayer: toastLane !== barLane

    function colourOf(kind) {
        switch (kind) {
        case Messages.Success:
            return AppPalette.success;
        case Messages.Info:
            return AppPalette.info;
        case Messages.Attention:
            return AppPalette.yellow;
        default:
            return AppPalette.error;
        }
    }

    // Desktop snack bar, and the floating attention bar everywhere.
    Rectangle {
        id: snackBar
        objectName: "snackBar"
        readonly property bool floating: area.barLane.showing && area.barLane.kind === Messages.Attention
        visible: area.barLane.showing
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: floating ? 12 : 0
        width: floating ? parent.width - 24 : parent.width
        height: snackRow.implicitHeight + 28
        radius: floating ? 10 : 0
        color: area.barLane.showing ? area.colourOf(area.barLane.kind) : "transparent"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: snackText.text

        RowLayout {
            id: snackRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8

            Label {
                id: snackText
                objectName: "snackBarText"
                Layout.fillWidth: true
                text: area.barLane.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: snackBar.floating ? AppPalette.black : AppPalette.white
                font.pixelSize: snackBar.floating ? 18 : 14
            }
            Button {
                objectName: "snackBarOk"
                visible: snackBar.floating
                flat: true
                text: "Ok"
                onClicked: area.barLane.dismiss()
            }
        }
    }

    // Phone toast: a rounded notice at the bottom, or at the top for "Offline".
    Rectangle {
        id: toast
        objectName: "toast"
        readonly property bool atTop: area.toastLane.kind === Messages.OfflineTop
        visible: area.toastLayer && area.toastLane.showing
        anchors.horizontalCenter: parent.horizontalCenter
        y: atTop ? 48 : parent.height - height - 64
        width: Math.min(toastText.implicitWidth + 32, parent.width - 48)
        height: toastText.implicitHeight + 20
        radius: height / 2
        color: area.toastLane.showing ? area.colourOf(area.toastLane.kind) : "transparent"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: toastText.text

        Label {
            id: toastText
            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, area.width - 80)
            horizontalAlignment: Text.AlignHCenter
            text: area.toastLane.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.white
            font.pixelSize: 16
        }
    }
}
