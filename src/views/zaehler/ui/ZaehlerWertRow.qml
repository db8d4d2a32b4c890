import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// One reading: its date and value. Readers can swipe it away to the left, or slide it open
// part of the way to reveal a red "Löschen"; both delete it. A reading the service would not
// let go (outside the meter's valid period) slides open to say why instead. Tenants get a
// plain row.
FocusScope {
    id: row

    required property int index
    // The row's roles, as the view hands them to a delegate.
    required property var model
    readonly property string date: model.date ?? ""
    readonly property string wertText: model.wertText ?? ""
    // Saved or deleted, but not at the service yet.
    readonly property bool waiting: model.waiting ?? false
    readonly property bool swipeable: !SessionValues.isMieter
    readonly property string lockReason: model.lockReason ?? ""
    readonly property bool deletable: swipeable && lockReason === ""
    readonly property real actionWidth: deletable ? 120 : width - 48
    signal deleteRequested

    function settle(x) {
        settling.to = x;
        settling.restart();
    }

    objectName: "readingRow_" + date
    implicitHeight: 40
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: date + ": " + wertText + (waiting ? ", wartet auf Übertragung" : "")
    Keys.onDeletePressed: if (deletable)
        deleteRequested()
    Keys.onReturnPressed: if (swipeable)
        settle(-actionWidth)
    Keys.onEnterPressed: if (swipeable)
        settle(-actionWidth)
    Keys.onSpacePressed: if (swipeable)
        settle(-actionWidth)
    Keys.onEscapePressed: settle(0)

    Rectangle {
        anchors.fill: parent
        visible: content.x < 0 && !row.deletable
        color: AppPalette.faintGrey

        CardText {
            objectName: "lockReason_" + row.date
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: row.actionWidth - 16
            kind: "textCardCustom"
            customSize: 12
            customColor: AppPalette.black
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: row.lockReason
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: content.x < 0 && row.deletable
        color: AppPalette.deleteAction

        AbstractButton {
            objectName: "deleteAction_" + row.date
            anchors.right: parent.right
            width: row.actionWidth
            height: parent.height
            visible: row.deletable && content.x < 0
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Löschen"
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: row.deleteRequested()

            contentItem: RowLayout {
                spacing: 6

                Item {
                    Layout.fillWidth: true
                }
                AppIcon {
                    name: "delete"
                    color: AppPalette.white
                }
                CardText {
                    kind: "textCardCustom"
                    text: "Löschen"
                    customColor: AppPalette.white
                    customWeight: Font.Bold
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            background: Rectangle {
                color: "transparent"
                border.width: parent.activeFocus ? 2 : 0
                border.color: AppPalette.white
            }
        }
    }
    Rectangle {
        id: content
        width: row.width
        height: row.height
        color: AppPalette.card
        border.width: row.activeFocus ? 2 : 0
        border.color: AppPalette.accent

        RowLayout {
            anchors.fill: parent
            spacing: 0

            // Equal halves, as the header's: a short value must not shift its row's columns.
            CardText {
                objectName: "readingDate"
                Layout.fillWidth: true
                Layout.preferredWidth: content.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: row.date
            }
            CardText {
                objectName: "readingWert"
                Layout.fillWidth: true
                Layout.preferredWidth: content.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: row.wertText
            }
        }
        RowLayout {
            objectName: "readingWaiting"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: row.waiting
            spacing: 2

            AppIcon {
                name: "schedule"
                size: 16
                color: AppPalette.text
            }
            CardText {
                kind: "textCardCustom"
                customSize: 12
                customColor: AppPalette.text
                text: "wartet"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: row.swipeable
            drag.target: content
            drag.axis: Drag.XAxis
            drag.minimumX: -row.width
            drag.maximumX: 0
            onReleased: {
                // Deleted at the release, not after the row's slide: a list reloading meanwhile
                // would drop the gesture. The list fades the row out.
                if (content.x < -row.width / 2 && row.deletable)
                    row.deleteRequested();
                else if (content.x < -row.actionWidth / 2)
                    row.settle(-row.actionWidth);
                else
                    row.settle(0);
            }
        }
    }
    NumberAnimation {
        id: settling
        target: content
        property: "x"
        duration: 300
        easing.type: Easing.OutCubic
    }
}
