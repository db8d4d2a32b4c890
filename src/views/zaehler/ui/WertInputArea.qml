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
    readonly property string value: valueField.text

    // A value typed earlier for the meter now shown, or a value to correct.
    function setValue(text) {
        valueField.text = bloc.valueEdited(text);
    }
    function focusValue() {
        valueField.forceActiveFocus();
    }
    function save() {
        const step = bloc.save(valueField.text, dateField.selectedText);
        if (step === GetZWBloc.Saved)
            saved();
        else if (step === GetZWBloc.Asking)
            question.ask();
    }
    function saved() {
        // Save and next: the field keeps the focus (and a phone its keyboard) for the next
        // meter's value.
        if (!bloc.advancesAfterSave())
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
            onRefused: area.bloc.refuseValue()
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
    SaveQuestionDialog {
        id: question
        objectName: "saveQuestion"
        question: area.bloc.concernText
        confirmText: area.bloc.concernConfirm
        onConfirmed: {
            if (area.bloc.confirmConcern()) {
                close();
                area.saved();
            }
        }
        onWentBack: {
            area.bloc.dismissConcern();
            area.focusValue();
        }
    }
}
