import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The opened property and, where asked, the opened flat, above the flat, meter and reading
// screens. property and flat are the rows' records (the list models' get()).
Card {
    id: card

    // The property's and the flat's row values, JS objects.
    property var property: ({})
    property var flat: null
    property bool showFlat: true

    objectName: "lsInfoCard"
    Layout.fillWidth: true
    Layout.maximumWidth: 800
    Material.background: AppPalette.card

    function value(record, key) {
        return record && record[key] !== undefined && record[key] !== null ? String(record[key]) : "";
    }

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
                text: card.value(card.property, "nr")
            }
            CardText {
                text: card.value(card.property, "strasse")
            }
            CardText {
                text: card.value(card.property, "plz") + " " + card.value(card.property, "ort")
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            visible: card.showFlat && card.flat !== null
            spacing: 2
            CardText {
                kind: "textCardMediumBold"
                text: "Wohnung:"
            }
            CardText {
                objectName: "infoFlatLage"
                text: card.value(card.flat, "lage")
            }
            CardText {
                text: card.flat ? card.flat.nutzerText || "Null" : ""
            }
        }
    }
}
