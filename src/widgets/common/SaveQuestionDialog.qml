import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// A question before a value is saved or left behind: one button goes on, the other goes back
// to the value. Closing it any other way counts as going back.
Dialog {
    id: dialog

    property string question
    property string confirmText
    property string backText: "Korrigieren"
    property bool answered: false
    signal confirmed
    signal wentBack

    function ask() {
        answered = false;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 480)
    modal: true
    focus: true
    onClosed: if (!answered)
        wentBack()

    Label {
        objectName: dialog.objectName + "Text"
        width: dialog.availableWidth
        text: dialog.question
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }
    footer: DialogButtonBox {
        AppButton {
            objectName: dialog.objectName + "Back"
            text: dialog.backText
            flat: true
            onClicked: dialog.close()
        }
        AppButton {
            objectName: dialog.objectName + "Confirm"
            text: dialog.confirmText
            flat: true
            onClicked: {
                dialog.answered = true;
                dialog.confirmed();
            }
        }
    }
}
