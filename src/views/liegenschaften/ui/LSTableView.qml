pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The property table: address and number columns, sortable, read properties green; each row
// shows the round's progress and whether the property is available offline, and its menu
// (the dots, or a long press) makes it available offline.
ColumnLayout {
    id: table

    property LSListModel tableModel
    signal refreshRequested
    signal opened(int row)
    signal prepareRequested(int row)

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
            }, {
                "title": "Abgelesen",
                "tooltip": "Zähler mit aktueller Ablesung; offline verfügbar seit",
                "weight": 1,
                "sortable": false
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
            Accessible.name: "Liegenschaft " + nr + ", " + strasse + (model.progress ? ", " + model.progress + " abgelesen" : "") + (model.offlineMark ? ", " + model.offlineMark : "")
            onClicked: table.opened(index)
            onPressAndHold: rowMenu.openFor(row, row.index, row.nr)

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
            TwoLineCell {
                objectName: "lsProgress_" + row.nr
                weight: 1
                first: row.model.progress
                second: row.model.offlineMarkShort
                textColour: row.textColour
            }
            ToolButton {
                objectName: "lsRowMenu_" + row.nr
                text: "⋮"
                Accessible.name: "Aktionen für Liegenschaft " + row.nr
                onClicked: rowMenu.openFor(row, row.index, row.nr)
            }
        }
    }
    // One menu for every row: a menu per row would be made again for each row scrolled in.
    Menu {
        id: rowMenu

        property int rowIndex: -1
        property string rowNr

        function openFor(row: Item, index: int, nr: string) {
            rowIndex = index;
            rowNr = nr;
            popup(row);
        }

        MenuItem {
            objectName: "prepareOffline_" + rowMenu.rowNr
            text: "Offline verfügbar machen"
            onTriggered: table.prepareRequested(rowMenu.rowIndex)
        }
    }
}
