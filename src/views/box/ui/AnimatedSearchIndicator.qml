import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The Scan tab's card: the countdown ring (a still image while not connected) with the scan
// count on top, and what the search is about; while not connected, that nothing follows it.
Card {
    id: card

    required property BoxDashboardState dashboard

    objectName: "searchIndicator"
    padding: 8
    Material.background: AppPalette.card

    RowLayout {
        anchors.fill: parent
        spacing: 8

        Item {
            Layout.preferredWidth: 3
            Layout.fillWidth: true
            implicitHeight: 110

            SearchProgressLoader {
                anchors.centerIn: parent
                visible: card.dashboard.connected
                dashboard: card.dashboard
            }
            Image {
                anchors.centerIn: parent
                visible: !card.dashboard.connected
                width: 100
                height: 100
                source: "qrc:/Zelvora/assets/images/progress-bar.png"
                sourceSize.width: 200
                sourceSize.height: 200
                smooth: true
            }
            TextField {
                objectName: "scanCountField"
                anchors.centerIn: parent
                width: 100
                height: 100
                readOnly: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                background: null
                font.pixelSize: 40
                color: AppPalette.text
                text: card.dashboard.countText
                placeholderText: "0"
                placeholderTextColor: AppPalette.light ? Qt.rgba(0, 0, 0, 90 / 255) : Qt.rgba(1, 1, 1, 90 / 255)
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 6
            Layout.fillWidth: true
            Label {
                objectName: "searchStateText"
                Layout.fillWidth: true
                text: card.dashboard.connected ? "Suche nach Geräten." : "Nicht mit der Box verbunden."
                textFormat: Text.PlainText
                font.pixelSize: 17
                color: AppPalette.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: card.dashboard.connected ? "Die Suche kann länger als 15 Minuten dauern." : "Verbinden Sie sich mit der Box, um die Suche zu verfolgen."
                textFormat: Text.PlainText
                color: AppPalette.text
                wrapMode: Text.Wrap
            }
        }
    }
}
