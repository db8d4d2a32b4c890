import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The device screen's app bar: back, title, the connection button, and the two tabs below.
ToolBar {
    id: bar

    property string title
    required property string deviceId
    property alias currentIndex: tabs.currentIndex
    signal backRequested

    Material.background: AppPalette.boxBar
    Material.elevation: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            ToolButton {
                objectName: "backButton"
                Accessible.name: "Zurück"
                contentItem: AppIcon {
                    name: "chevronLeft"
                    color: AppPalette.accent
                }
                onClicked: bar.backRequested()
            }
            Label {
                objectName: "appBarTitle"
                Layout.fillWidth: true
                text: bar.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.bold: true
                color: AppPalette.accent
                elide: Text.ElideRight
            }
            BleAppBarConnectionBtns {
                deviceId: bar.deviceId
            }
            Loader {
                active: PlatformFacts.isTest
                sourceComponent: AppBarHelpModal {
                    topic: "BLE-Geräte"
                }
            }
        }
        BoxTabBar {
            id: tabs
            Layout.fillWidth: true
            names: ["Montage", "Geräte-Liste"]
        }
    }
}
