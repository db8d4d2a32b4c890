import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// A modal notice with one confirm button; a tap outside does not close it.
Dialog {
    id: dialog

    property string text
    property string confirmText: "Ok"
    // "info" or "success": the icon drawn beside the title.
    property string kind: "info"
    signal confirmed

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 420)
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    header: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 16
        }
        Rectangle {
            implicitWidth: 28
            implicitHeight: 28
            radius: 14
            color: dialog.kind === "success" ? AppPalette.readRow : AppPalette.primary
            Label {
                anchors.centerIn: parent
                text: dialog.kind === "success" ? "✓" : "i"
                textFormat: Text.PlainText
                color: AppPalette.white
                font.bold: true
            }
            RotationAnimation on rotation  {
                running: dialog.visible && dialog.kind === "success"
                loops: Animation.Infinite
                from: -12
                to: 12
                duration: 600
                easing.type: Easing.InOutSine
            }
        }
        Label {
            objectName: "uploadDialogTitle"
            Layout.fillWidth: true
            topPadding: 16
            bottomPadding: 8
            text: dialog.title
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            wrapMode: Text.Wrap
        }
    }
    Label {
        objectName: "uploadDialogText"
        width: dialog.availableWidth
        text: dialog.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }
    footer: DialogButtonBox {
        AppButton {
            objectName: "uploadDialogConfirm"
            text: dialog.confirmText
            flat: true
            // The success dialog confirms in the application's green.
            highlighted: dialog.kind === "success"
            Material.accent: AppPalette.green
            onClicked: {
                dialog.close();
                dialog.confirmed();
            }
        }
    }
}
