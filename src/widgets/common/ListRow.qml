import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// One row of a list table: green when read, the theme's background otherwise.
ItemDelegate {
    id: row

    property bool read: false
    // Unread rows in the dark theme take the light text colour.
    readonly property color textColour: read || AppPalette.light ? AppPalette.black : AppPalette.white
    default property alias cells: cellRow.data

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 8
    focusPolicy: Qt.StrongFocus
    background: Rectangle {
        color: row.read ? AppPalette.readRow : AppPalette.background
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppPalette.border
            opacity: 0.4
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: AppPalette.accent
            border.width: 2
            visible: row.visualFocus
        }
    }
    contentItem: RowLayout {
        id: cellRow
        spacing: 8
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
