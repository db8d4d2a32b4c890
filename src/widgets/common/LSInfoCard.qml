import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The opened property and, where asked, the opened flat, above the flat, meter and reading
// screens. property and flat are the rows the lists opened (the list models' rowAt()).
Card {
    id: card

    property propertyRow property
    // No flat (an invalid row): only the property is shown.
    property flatRow flat
    property bool showFlat: true

    objectName: "lsInfoCard"
    Layout.fillWidth: true
    Layout.maximumWidth: 800
    Material.background: AppPalette.card

    RowLayout {
        anchors.fill: parent
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            CardText {
                kind: "textCardMediumBold"
                text: "Liegenschaft:"
            }
            CardText {
                objectName: "infoLsNr"
                text: card.property.nr
            }
            CardText {
                text: card.property.strasse
            }
            CardText {
                text: card.property.plz + " " + card.property.ort
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            visible: card.showFlat && card.flat.valid
            spacing: 2
            CardText {
                kind: "textCardMediumBold"
                text: "Wohnung:"
            }
            CardText {
                objectName: "infoFlatLage"
                text: card.flat.lage
            }
            CardText {
                text: card.flat.valid ? card.flat.nutzerText || "Null" : ""
            }
        }
    }
}
