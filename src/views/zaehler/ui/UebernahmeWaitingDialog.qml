import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// Readings of the property are not at the service yet: the take-over waits, and the reader
// can go straight to them.
Dialog {
    id: dialog

    property string text
    property string lsNr
    signal showRequested(string lsNr)

    objectName: "uebernahmeWaitingDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 480)
    modal: true
    focus: true

    Label {
        objectName: "uebernahmeWaitingText"
        width: parent.width
        text: dialog.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }
    footer: DialogButtonBox {
        AppButton {
            objectName: "uebernahmeWaitingClose"
            text: "Schließen"
            flat: true
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "uebernahmeWaitingShow"
            text: "Werte anzeigen"
            flat: true
            onClicked: {
                dialog.close();
                dialog.showRequested(dialog.lsNr);
            }
        }
    }
}
