import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The box's installation list with the values the box reports; read only.
RefreshableListView {
    id: list

    required property BleDeviceState deviceState

    objectName: "fullList"
    spacing: 4
    model: deviceState.fullListReady ? deviceState.fullList : null
    onRefreshRequested: deviceState.refreshFullList()

    header: Item {
        width: list.width
        height: list.deviceState.fullListReady ? 0 : 140
        CircularLoader {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !list.deviceState.fullListReady
        }
    }

    delegate: Card {
        id: row
        required property string nr
        required property string hersteller
        required property string typ
        required property string hinweis
        required property string signal
        required property string wert

        objectName: "fullRow_" + nr
        width: Math.min(ListView.view.width, 800)
        implicitHeight: column.implicitHeight + topPadding + bottomPadding
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        Material.background: AppPalette.card

        ColumnLayout {
            id: column
            anchors.fill: parent
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    Label {
                        text: row.nr
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        color: AppPalette.text
                    }
                    CardText {
                        text: row.hersteller
                    }
                }
                ColumnLayout {
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: row.typ
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 14
                        color: AppPalette.text
                    }
                    CardText {
                        Layout.alignment: Qt.AlignRight
                        text: row.hinweis
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: AppPalette.text
            }
            RowLayout {
                Layout.fillWidth: true
                CardText {
                    objectName: "signalText"
                    Layout.fillWidth: true
                    text: row.signal
                }
                CardText {
                    objectName: "wertText"
                    text: row.wert
                }
            }
        }
    }
}
