import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// How many readings wait in the offline queue, and how many of them wait for another login; a tap
// sends the reader's own and opens the queue view.
Item {
    id: notice

    readonly property int count: SavedPostsCubit.count
    readonly property int otherLogins: SavedPostsCubit.otherLogins
    signal opened

    function open() {
        SavedPostsCubit.submitSavedPosts();
        opened();
    }

    implicitHeight: card.visible ? card.implicitHeight : 0
    Component.onCompleted: SavedPostsCubit.countStoredPosts()
    onCountChanged: console.info("Saved offline Posts: " + count)

    Card {
        id: card
        objectName: "savedPostsNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: 100
        visible: notice.count >= 1
        Material.background: AppPalette.card
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: otherLoginsLabel.visible ? label.text + ", " + otherLoginsLabel.text : label.text
        Accessible.onPressAction: notice.open()
        Keys.onReturnPressed: notice.open()
        Keys.onEnterPressed: notice.open()
        Keys.onSpacePressed: notice.open()

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            CardText {
                id: label
                objectName: "savedPostsText"
                // A phone's width takes the count on a second line.
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: "textCardCustom"
                customSize: 20
                customWeight: Font.Bold
                customColor: AppPalette.text
                text: "Gespeicherte Offline Werte: " + notice.count
            }
            CardText {
                id: otherLoginsLabel
                objectName: "savedPostsOtherLogins"
                width: parent.width
                visible: notice.otherLogins > 0
                horizontalAlignment: Text.AlignHCenter
                kind: "textCardMedium"
                text: "davon " + notice.otherLogins + " für eine andere Anmeldung"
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
            onClicked: notice.open()
        }
    }
}
