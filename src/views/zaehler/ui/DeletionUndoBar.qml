import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// "Wert gelöscht" with "Rückgängig" while a swiped deletion waits for its undo time.
Rectangle {
    id: bar

    required property GetZWBloc bloc

    objectName: "deletionUndoBar"
    visible: bloc.deletionHeld
    implicitHeight: row.implicitHeight + 16
    radius: 4
    color: AppPalette.black
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Wert gelöscht"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: "Wert gelöscht"
            textFormat: Text.PlainText
            color: AppPalette.white
        }
        AppButton {
            objectName: "undoDeletion"
            text: "Rückgängig"
            flat: true
            Material.foreground: AppPalette.yellow
            onClicked: bar.bloc.undoDeletion()
        }
    }
}
