import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The boxes a scan found: signal level and name, sortable by either; pulling the table down
// scans again.
ColumnLayout {
    id: table

    required property BleScanTableModel tableModel
    signal deviceChosen(string deviceId, string deviceName)
    signal refreshRequested

    spacing: 0

    SortableTableHeader {
        Layout.fillWidth: true
        tableModel: table.tableModel
        titleColor: AppPalette.accent
        columns: [{
                "title": "Pegel",
                "tooltip": "Signalpegel",
                "weight": 1
            }, {
                "title": "Seriennummer",
                "tooltip": "Zelvorabox Seriennummer",
                "weight": 3
            }]
    }
    RefreshableListView {
        objectName: "scanTable"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: table.tableModel
        onRefreshRequested: table.refreshRequested()

        delegate: ItemDelegate {
            id: row
            required property string name
            required property string deviceId
            required property int rssi

            objectName: "scanRow_" + name
            width: ListView.view.width
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.name + ", Pegel " + row.rssi
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: table.deviceChosen(row.deviceId, row.name)

            contentItem: RowLayout {
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: row.name === "" ? "" : row.rssi
                    textFormat: Text.PlainText
                    color: AppPalette.text
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppPalette.text
                    }
                    Label {
                        text: row.deviceId
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: AppPalette.text
                        opacity: 0.7
                    }
                }
            }
        }
    }
}
