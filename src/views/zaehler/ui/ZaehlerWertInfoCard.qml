import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The meter shown on the reading screen: number and running number left, type and room
// right, or all four under each other in a narrow window; the list model's text roles already
// say "---" for what is missing.
Card {
    id: card

    // The meter shown; no meter (an invalid row) shows "---" throughout.
    property meterRow meter

    function text(key) {
        return meter.valid ? meter[key] : "---";
    }

    objectName: "zaehlerWertInfoCard"
    contentHeight: grid.implicitHeight
    padding: 8
    Material.background: AppPalette.card

    GridLayout {
        id: grid
        anchors.fill: parent
        columns: card.availableWidth < 400 ? 2 : 4
        rowSpacing: 2
        columnSpacing: 6

        CardText {
            text: "Zähler-Nr. :"
        }
        CardText {
            objectName: "infoZNr"
            Layout.fillWidth: true
            font.bold: true
            text: card.text("zNrText")
        }
        CardText {
            text: "Typ :"
        }
        CardText {
            objectName: "infoTyp"
            Layout.fillWidth: true
            text: card.text("typText")
        }
        CardText {
            text: "Lfd.Nr. :"
        }
        CardText {
            objectName: "infoNr"
            Layout.fillWidth: true
            text: card.text("nrText")
        }
        CardText {
            text: "Raum :"
        }
        CardText {
            objectName: "infoRaum"
            Layout.fillWidth: true
            text: card.text("raumText")
        }
    }
}
