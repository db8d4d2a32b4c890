pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// Column headers of a list table; a tap sorts the table model by that column.
RowLayout {
    id: header

    // [{title, tooltip, weight, sortable}]; a column is sortable unless it says false.
    // The column titles, a JS array.
    property var columns: []
    // A list model with sortColumn, sortAscending and tapHeader(column).
    // A SortedRecordModel, or the box scan table, which sorts the same way without that base.
    property var tableModel
    property color titleColor: AppPalette.text

    spacing: 0

    Repeater {
        model: header.columns

        ItemDelegate {
            id: cell
            // A column title from the JS array.
            required property var modelData
            required property int index
            readonly property bool sorted: header.tableModel && header.tableModel.sortColumn === index
            objectName: "header_" + modelData.title
            Layout.fillWidth: true
            Layout.preferredWidth: modelData.weight || 1
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData.title
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            ToolTip.visible: hovered
            ToolTip.text: modelData.tooltip
            contentItem: RowLayout {
                CardText {
                    // Narrow windows wrap a long title under itself.
                    Layout.fillWidth: true
                    kind: "textCardCustom"
                    text: cell.modelData.title
                    customSize: 16
                    customWeight: Font.Bold
                    customColor: header.titleColor
                }
                Label {
                    visible: cell.sorted
                    text: header.tableModel && header.tableModel.sortAscending ? "\u25b2" : "\u25bc"
                    textFormat: Text.PlainText
                    color: AppPalette.accent
                    Accessible.ignored: true
                }
            }
            onClicked: {
                if (modelData.sortable !== false)
                    header.tableModel.tapHeader(index);
            }
        }
    }
}
