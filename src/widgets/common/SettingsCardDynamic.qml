import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// A menu card of the given height; with an empty text only the icon shows. A tap is the
// screen's business: it sets onActivated.
Card {
    id: card

    property string text
    property string iconName
    property real cardHeight: 80
    signal activated

    implicitHeight: cardHeight
    padding: 0
    Material.background: AppPalette.card
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : iconName
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()

    RowLayout {
        anchors.centerIn: parent
        spacing: 12

        AppIcon {
            name: card.iconName
            color: AppPalette.text
        }
        CardText {
            visible: card.text !== ""
            kind: "textCardBold"
            text: card.text
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: AppPalette.accent
        border.width: 2
        visible: card.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}
