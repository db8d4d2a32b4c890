pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The property table: address and number columns, sortable, read properties green.
ColumnLayout {
    id: table

    property LSListModel tableModel
    signal refreshRequested
    signal opened(int row)

    spacing: 0

    SortableTableHeader {
        Layout.fillWidth: true
        tableModel: table.tableModel
        columns: [{
                "title": "Adresse",
                "tooltip": "Adresse der Liegenschaften",
                "weight": 2
            }, {
                "title": "LSNr, Zeitraum",
                "tooltip": "Liegenschafts-Nr und Zeitraum",
                "weight": 1
            }]
    }
    RefreshableListView {
        objectName: "lsList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: table.tableModel
        reuseItems: true
        onRefreshRequested: table.refreshRequested()

        delegate: ListRow {
            id: row
            required property int index
            // The row's roles, as the view hands them to a delegate.
            required property var model
            readonly property string nr: model.nr || ""
            readonly property string strasse: model.strasse || ""
            objectName: "lsRow_" + nr
            read: model.status === 1
            Accessible.name: "Liegenschaft " + nr + ", " + strasse
            onClicked: table.opened(index)

            TwoLineCell {
                weight: 2
                first: row.strasse
                second: row.model.plzOrt
                textColour: row.textColour
            }
            TwoLineCell {
                weight: 1
                first: row.nr
                second: row.model.zeitraum
                textColour: row.textColour
            }
        }
    }
}
