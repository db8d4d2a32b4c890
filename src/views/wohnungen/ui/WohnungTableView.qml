pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The flat table: number, position and tenant, sortable, read flats green.
ColumnLayout {
    id: table

    property WohnungListModel tableModel
    signal refreshRequested
    signal opened(int row)

    spacing: 0

    SortableTableHeader {
        Layout.fillWidth: true
        tableModel: table.tableModel
        columns: [{
                "title": "Nr.",
                "tooltip": "Laufende Nr. der Wohnung",
                "weight": 1
            }, {
                "title": "Lage",
                "tooltip": "Lage der Wohnung im Haus",
                "weight": 2
            }, {
                "title": "Aktueller Nutzer",
                "tooltip": "Aktueller Nutzer der Wohnung",
                "weight": 2
            }]
    }
    RefreshableListView {
        objectName: "wohnungList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: table.tableModel
        onRefreshRequested: table.refreshRequested()

        delegate: ListRow {
            id: row
            required property int index
            // The row's roles, as the view hands them to a delegate.
            required property var model
            objectName: "wohnungRow_" + (model.ident || "")
            read: model.status === 1
            Accessible.name: "Wohnung " + model.nrText + ", " + (model.lage || "") + (model.progress ? ", " + model.progress + " abgelesen" : "")
            onClicked: table.opened(index)

            TwoLineCell {
                weight: 1
                first: row.model.nrText
                second: row.model.progress
                textColour: row.textColour
            }
            TwoLineCell {
                weight: 2
                first: row.model.lage || ""
                textColour: row.textColour
            }
            TwoLineCell {
                weight: 2
                first: row.model.nutzerText
                textColour: row.textColour
            }
        }
    }
}
