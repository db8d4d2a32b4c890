import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// One meter: where it is, its type and number, its last reading; green once read.
ItemDelegate {
    id: card

    required property int index
    // The row's roles, as the view hands them to a delegate.
    required property var model
    property bool propertyMeter: false
    readonly property bool read: model.status === 1
    readonly property color textColour: read || AppPalette.light ? AppPalette.black : AppPalette.white
    signal opened(int row)

    objectName: "zaehlerCard_" + (model.ident || "")
    width: ListView.view ? ListView.view.width : implicitWidth
    height: 115
    padding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Zähler " + model.zNrText + ", " + model.typText
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: opened(index)

    background: Rectangle {
        radius: 4
        color: card.read ? AppPalette.readRow : AppPalette.light ? AppPalette.white : card.propertyMeter ? AppPalette.dark : AppPalette.black
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? AppPalette.accent : AppPalette.border
    }
    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                CardText {
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: "Raum: " + card.model.raumText
                }
                CardText {
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: "Lfd.Nr. " + card.model.nrText
                }
            }
            ColumnLayout {
                spacing: 0
                CardText {
                    Layout.alignment: Qt.AlignRight
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: card.model.typText
                }
                CardText {
                    Layout.alignment: Qt.AlignRight
                    kind: "textCardCustom"
                    customColor: card.textColour
                    customWeight: Font.Bold
                    text: card.model.zNrText
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: card.textColour
            opacity: 0.3
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                CardText {
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: "Datum"
                }
                CardText {
                    objectName: "zaehlerDatum"
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: card.model.datumText
                }
            }
            ColumnLayout {
                spacing: 0
                CardText {
                    Layout.alignment: Qt.AlignRight
                    kind: "textCardCustom"
                    customColor: card.textColour
                    text: card.model.wertLabel
                }
                CardText {
                    objectName: "zaehlerWert"
                    Layout.alignment: Qt.AlignRight
                    kind: "textCardCustom"
                    customColor: card.textColour
                    customWeight: Font.Bold
                    text: card.model.wertText
                }
            }
        }
    }
}
