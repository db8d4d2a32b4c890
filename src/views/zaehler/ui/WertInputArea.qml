import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The entry of a new reading: its date, its value and the save button, which shows while
// a value is typed.
ColumnLayout {
    id: area

    required property GetZWBloc bloc
    required property ReadingDateField dateField

    function clearValue() {
        valueField.clear();
    }
    // A value to correct, typed in for the reader.
    function setValue(text) {
        valueField.text = bloc.valueEdited(text);
    }
    function save() {
        if (!bloc.save(valueField.text, dateField.selectedText))
            return;
        valueField.focus = false;
        valueField.clear();
    }

    spacing: 4

    MyTextFieldDatePicker {
        Layout.fillWidth: true
        field: area.dateField
    }
    Label {
        text: "Wert"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppPalette.text
    }
    TextField {
        id: valueField
        objectName: "valueField"
        Layout.fillWidth: true
        placeholderText: "Wert"
        Accessible.name: "Wert"
        color: AppPalette.text
        leftPadding: 12
        background: Rectangle {
            implicitHeight: 48
            radius: 4
            color: "transparent"
            border.width: valueField.activeFocus ? 2 : 1
            border.color: valueField.activeFocus ? AppPalette.accent : AppPalette.text
        }
        inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
        validator: ZWValueValidator {
        }
        onTextEdited: {
            const filtered = area.bloc.valueEdited(text);
            if (filtered !== text)
                text = filtered;
        }
        Keys.onReturnPressed: if (ShowZWSaveCubit.state)
            area.save()
        Keys.onEnterPressed: if (ShowZWSaveCubit.state)
            area.save()
    }
    AppButton {
        objectName: "saveButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 200
        visible: ShowZWSaveCubit.state
        text: "Speichern"
        Material.background: AppPalette.green
        Material.foreground: AppPalette.white
        onClicked: area.save()
    }
    Item {
        Layout.fillHeight: true
    }
}
