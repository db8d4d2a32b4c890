import QtQuick
import QtQuick.Controls
import Zelvora

// A list that asks for a refresh when pulled down past its top.
ListView {
    id: list

    signal refreshRequested

    readonly property bool pulledFar: contentY < originY - 70

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {
    }
    onDragEnded: if (pulledFar)
        refreshRequested()

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -list.contentY + list.originY - height - 8
        visible: list.contentY < list.originY - 10
        text: list.pulledFar ? "Loslassen zum Aktualisieren" : "Ziehen zum Aktualisieren"
        textFormat: Text.PlainText
        color: AppPalette.text
        opacity: 0.7
    }
}
