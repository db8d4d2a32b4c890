import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Zelvora

// The discovery: the devices the system holds connected, and the table of the boxes a scan
// finds. Choosing one opens its dashboard.
Page {
    id: screen

    readonly property FindDevicesState screenState: BoxScreens.findDevicesState(screen)
    // The page stack the dashboard is pushed on.
    property T.StackView stack
    property bool showBack: false

    function openDashboard(deviceId, deviceName, connectOnOpen) {
        stack.push(dashboard, {
                "deviceId": deviceId,
                "deviceName": deviceName,
                "connectOnOpen": connectOnOpen
            });
    }

    objectName: "findDevicesScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Suche Zelvora.Box"
        helpTopic: "BLE-Verbindung"
        showBack: screen.showBack
        onBackRequested: screen.stack.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Repeater {
            model: screen.screenState.connectedDevices

            Rectangle {
                id: connectedRow
                required property string name
                required property string deviceId
                required property bool connected

                objectName: "connectedDevice"
                Layout.fillWidth: true
                implicitHeight: 60
                color: AppPalette.boxConnectedRow
                radius: 4

                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.openDashboard(connectedRow.deviceId, connectedRow.name, false)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 8

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: connectedRow.name
                            textFormat: Text.PlainText
                            color: AppPalette.black
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label {
                            text: connectedRow.deviceId
                            textFormat: Text.PlainText
                            color: AppPalette.black
                            font.pixelSize: 12
                        }
                    }
                    Item {
                        Layout.preferredWidth: 100
                        Layout.fillHeight: true
                        AppButton {
                            objectName: "disconnectButton"
                            anchors.centerIn: parent
                            visible: connectedRow.connected
                            text: "Trennen"
                            font.capitalization: Font.MixedCase
                            onClicked: screen.screenState.disconnectDevice(connectedRow.deviceId)
                        }
                    }
                }
            }
        }
        Card {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 4
            Material.background: AppPalette.card

            BleDataTableView {
                anchors.fill: parent
                tableModel: screen.screenState.scanResults
                onDeviceChosen: (deviceId, deviceName) => screen.openDashboard(deviceId, deviceName, true)
                onRefreshRequested: screen.screenState.startScan()
            }
        }
    }

    RoundButton {
        objectName: "stopScanButton"
        visible: screen.screenState.scanning
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        Material.background: AppPalette.boxStopButton
        Accessible.name: "Suche beenden"
        contentItem: AppIcon {
            name: "stop"
            color: AppPalette.white
        }
        onClicked: screen.screenState.stopScan()
    }
    AppButton {
        objectName: "searchButton"
        visible: !screen.screenState.scanning
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        highlighted: true
        text: "Suchen"
        icon.source: ""
        contentItem: RowLayout {
            spacing: 8
            AppIcon {
                name: "search"
                color: AppPalette.white
                size: 20
            }
            Label {
                text: "Suchen"
                textFormat: Text.PlainText
                color: AppPalette.white
            }
        }
        onClicked: screen.screenState.startScan()
    }

    Component {
        id: dashboard
        BoxDashboardScreen {
        }
    }
}
