import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The meter-number search: digits only, at most 8; leaving the field empties it silently.
Rectangle {
    id: box

    property string currentText
    signal textChanged(string text)

    readonly property color hintColor: AppPalette.hint

    implicitHeight: 38
    implicitWidth: 200
    radius: 12
    color: AppPalette.field
    border.width: 1
    border.color: AppPalette.border

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4

        AppIcon {
            name: "search"
            size: 20
            color: box.currentText === "" ? box.hintColor : AppPalette.text
        }
        TextField {
            id: field
            objectName: "numberSearchField"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            background: null
            color: box.currentText === "" ? box.hintColor : AppPalette.text
            placeholderText: activeFocus ? "" : "Nr. hinzufügen"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 8
            validator: RegularExpressionValidator {
                regularExpression: /\d{0,8}/
            }
            Accessible.name: "Nr. hinzufügen"
            onTextEdited: box.textChanged(text)
            onActiveFocusChanged: if (!activeFocus)
                text = ""
        }
        ToolButton {
            objectName: "numberSearchClear"
            visible: box.currentText !== ""
            Accessible.name: "Nummer leeren"
            contentItem: AppIcon {
                name: "close"
                size: 18
                color: AppPalette.text
            }
            onClicked: {
                field.text = "";
                box.textChanged("");
                field.focus = false;
            }
        }
    }
}
