import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The device screen: "Montage" with the number field, the scan button and the installation
// list; "Geräte-Liste" with the box's installation list and its values.
Page {
    id: screen

    required property string deviceId
    required property string deviceName
    // Made once the page has its device; the body waits for it.
    property BleDeviceState screenState: null

    objectName: "bleDeviceScreen"
    background: Rectangle {
        color: AppPalette.boxPage
    }
    Component.onCompleted: screenState = BoxScreens.deviceState(screen, deviceId, deviceName)

    header: NestedBleAppBar {
        id: bar
        implicitHeight: 100
        title: "Box: " + screen.deviceName
        deviceId: screen.deviceId
        onBackRequested: screen.StackView.view.pop()
    }

    Loader {
        anchors.fill: parent
        active: screen.screenState !== null
        sourceComponent: StackLayout {
            currentIndex: bar.currentIndex

            ColumnLayout {
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 800
                    Layout.alignment: Qt.AlignHCenter
                    Layout.margins: 8
                    spacing: 8

                    SearchWidget {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 6
                        currentText: screen.screenState.entryText
                        onTextChanged: text => screen.screenState.searchZaehler(text)
                    }
                    AppButton {
                        objectName: "meterScanButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 4
                        highlighted: true
                        text: "Zähler Scan"
                        contentItem: RowLayout {
                            spacing: 6
                            AppIcon {
                                name: "qr"
                                color: AppPalette.white
                                size: 20
                            }
                            Label {
                                text: "Zähler Scan"
                                textFormat: Text.PlainText
                                color: AppPalette.white
                            }
                        }
                        onClicked: screen.screenState.scanBarcode()
                    }
                }
                BuildZaehlerTabMontage {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: 800
                    Layout.alignment: Qt.AlignHCenter
                    deviceState: screen.screenState
                }
            }
            BuildZaehlerTabFull {
                deviceState: screen.screenState
            }
        }
    }
}
