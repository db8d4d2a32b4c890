import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zelvora

// A raised card. Its shadow is a plain rectangle under it: Material's elevation draws every
// raised pane through an offscreen layer and a blur shader, which made up most of the first
// frame's drawing and of the texture memory of the screens (rows of lists included).
Pane {
    id: card

    // How far the shadow shows below the card; 0 for a flat card.
    property int lift: 1

    Material.elevation: 0
    Material.background: AppPalette.card

    background: Item {
        // A hairline round the card that deepens below it.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -1
            anchors.bottomMargin: -1 - card.lift
            visible: card.lift > 0
            radius: 3
            color: AppPalette.black
            opacity: AppPalette.light ? 0.14 : 0.5
        }
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: card.Material.backgroundColor
        }
    }
}
