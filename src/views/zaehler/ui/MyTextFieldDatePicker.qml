import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The read-only reading date field; a tap opens a calendar bounded by the meter's valid period.
ColumnLayout {
    id: dateField

    // The field's state (ReadingDateField).
    required property ReadingDateField field
    property string iconName: "calendar"

    spacing: 2

    Label {
        text: "Datum"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppPalette.text
    }
    Rectangle {
        id: box
        objectName: "dateField"
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 4
        color: "transparent"
        border.width: box.activeFocus ? 2 : 1
        border.color: AppPalette.text
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Datum " + dateField.field.text
        Accessible.onPressAction: dateField.field.openPicker()
        Keys.onReturnPressed: dateField.field.openPicker()
        Keys.onEnterPressed: dateField.field.openPicker()
        Keys.onSpacePressed: dateField.field.openPicker()

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8

            Label {
                objectName: "dateFieldText"
                Layout.fillWidth: true
                text: dateField.field.text
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: AppPalette.text
            }
            AppIcon {
                name: dateField.iconName
                color: AppPalette.text
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: dateField.field.openPicker()
        }
    }

    Label {
        objectName: "dateFieldHint"
        Layout.fillWidth: true
        visible: text !== ""
        text: dateField.field.hint
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: AppPalette.text
    }
    Connections {
        target: dateField.field
        function onPickerRequested(first, last, initial) {
            picker.openWith(first, last, initial);
        }
    }
    ReadingDatePicker {
        id: picker
        onPicked: day => dateField.field.choose(day)
    }
}
