import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// One item of the shell's tab bar: icon over name, in the accent colour while selected.
ToolButton {
    id: item

    property string iconName
    property bool selected: false
    signal activated

    readonly property color colour: selected ? AppPalette.accent : AppPalette.text

    objectName: "barItem_" + text
    focusPolicy: Qt.StrongFocus
    implicitHeight: 60
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    contentItem: ColumnLayout {
        spacing: 2

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: item.iconName
            color: item.colour
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: item.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: item.selected
            color: item.colour
        }
    }
}
