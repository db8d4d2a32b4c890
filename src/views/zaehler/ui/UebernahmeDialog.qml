import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The notice before a take-over; it can be switched off for good.
Dialog {
    id: dialog

    required property ZWUebernahmeFlow flow
    readonly property int buttonSize: PlatformFacts.isMobile ? 14 : 16

    objectName: "uebernahmeDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 480)
    modal: true
    focus: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            objectName: "uebernahmeNotice"
            Layout.fillWidth: true
            text: dialog.flow.noticeText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
        CheckBox {
            objectName: "infoNichtMehrAnzeigen"
            text: "Info nicht mehr anzeigen"
            checked: dialog.flow.noNotice
            Accessible.name: text
            onToggled: {
                dialog.flow.setNoNotice(checked);
                checked = Qt.binding(() => dialog.flow.noNotice);
            }
        }
    }
    footer: DialogButtonBox {
        AppButton {
            objectName: "uebernahmeCancel"
            text: "Abbrechen"
            flat: true
            font.pixelSize: dialog.buttonSize
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "uebernahmeConfirm"
            text: dialog.flow.confirmLabel
            flat: true
            font.pixelSize: dialog.buttonSize
            onClicked: {
                dialog.flow.confirm();
                dialog.close();
            }
        }
    }
}
