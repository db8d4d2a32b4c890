import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// Shown while the Bluetooth adapter is not on; each time it is built it scans briefly, so a
// box shows up as soon as the adapter comes back.
Page {
    id: screen

    required property BluetoothAdapterState adapter
    property bool showBack: false
    signal backRequested

    objectName: "bluetoothOffScreen"
    background: Rectangle {
        color: AppPalette.boxAdapterOff
    }
    header: StartScreenAppBar {
        title: "Suche Zelvora.Box"
        helpTopic: "BLE-Verbindung"
        showBack: screen.showBack
        onBackRequested: screen.backRequested()
    }
    Component.onCompleted: adapter.scanBriefly()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "bluetooth_disabled"
            size: 200
            color: Qt.rgba(1, 1, 1, 0.54)
        }
        Label {
            objectName: "adapterStateText"
            Layout.alignment: Qt.AlignHCenter
            text: screen.adapter.offText
            textFormat: Text.PlainText
            color: AppPalette.white
            font.pixelSize: 18
        }
    }
}
