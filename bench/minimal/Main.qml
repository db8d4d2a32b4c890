import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// One window with the controls a login screen has, in the application's size and theme.
ApplicationWindow {
    width: 600
    height: 800
    visible: true
    title: "Minimal"

    Material.theme: Material.Dark

    Column {
        anchors.centerIn: parent
        spacing: 16

        Label {
            text: "Anmelden"
        }
        TextField {
            objectName: "nameField"
            width: 300
            placeholderText: "Benutzername"
        }
        Button {
            objectName: "nextButton"
            text: "Weiter"
        }
    }
}
