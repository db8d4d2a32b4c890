import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// A table cell with a first and a second line.
ColumnLayout {
    property string first
    property string second
    property color textColour: AppPalette.black
    property real weight: 1

    Layout.fillWidth: true
    Layout.preferredWidth: weight
    spacing: 2

    Label {
        Layout.fillWidth: true
        text: parent.first
        textFormat: Text.PlainText
        color: parent.textColour
        elide: Text.ElideRight
    }
    Label {
        Layout.fillWidth: true
        visible: parent.second !== ""
        text: parent.second
        textFormat: Text.PlainText
        color: parent.textColour
        elide: Text.ElideRight
    }
}
