import QtQuick
import QtQuick.Controls
import Zelvora

// The box tab's root, also opened as a page of its own from the login screen: the discovery
// while the Bluetooth adapter is on, otherwise the adapter's state.
Page {
    id: root

    readonly property BluetoothAdapterState adapter: BoxScreens.adapterState(root)
    // Opened from the login screen, the page offers its way back.
    readonly property bool pushed: root.StackView.index > 0

    objectName: "bluetoothRootScreen"
    background: Rectangle {
        color: AppPalette.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.adapter.isOn ? findDevices : adapterOff
    }

    Component {
        id: findDevices
        FindDevicesScreen {
            stack: root.StackView.view
            showBack: root.pushed
        }
    }
    Component {
        id: adapterOff
        BluetoothOffScreen {
            adapter: root.adapter
            showBack: root.pushed
            onBackRequested: root.StackView.view.pop()
        }
    }
}
