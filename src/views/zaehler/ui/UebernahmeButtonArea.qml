import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The take-over of the property's readings into billing: the button while it is offered,
// and the notice before the submission.
Item {
    id: area

    required property ZWUebernahmeFlow flow
    // The reader wants to see the readings of the property that hold the take-over back.
    signal queueRequested(string lsNr)

    implicitHeight: button.visible ? button.implicitHeight : 0

    AppButton {
        id: button
        objectName: "uebernahmeButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, implicitWidth)
        visible: area.flow.buttonShown
        enabled: !area.flow.submitting
        text: "Ablesewerte in Abrechnung übernehmen"
        font.pixelSize: 16
        Material.background: AppPalette.green
        Material.foreground: AppPalette.white
        // A phone's width takes the text on two lines.
        contentItem: Label {
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: AppPalette.white
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: area.flow.press()
    }
    Connections {
        target: area.flow
        function onNoticeRequested() {
            dialog.open();
        }
        function onReadingsWaiting(text, lsNr) {
            waitingDialog.text = text;
            waitingDialog.lsNr = lsNr;
            waitingDialog.open();
        }
    }
    UebernahmeWaitingDialog {
        id: waitingDialog
        onShowRequested: lsNr => area.queueRequested(lsNr)
    }
    UebernahmeDialog {
        id: dialog
        flow: area.flow
    }
}
