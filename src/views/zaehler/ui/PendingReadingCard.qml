import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// One queued reading: where it belongs, what was pressed and when, and its state. A refused
// one offers what the reader can do. The first reading of a property carries its name above.
ColumnLayout {
    id: row

    required property int index
    // The row's roles, as the view hands them to a delegate.
    required property var model
    readonly property bool refused: model.state === "refused"
    signal correctRequested(int row)
    signal discardRequested(int row)
    signal resendRequested(int row)

    spacing: 4

    CardText {
        objectName: "pendingProperty"
        Layout.fillWidth: true
        Layout.topMargin: row.index > 0 ? 8 : 0
        visible: row.model.groupStart
        kind: "textCardMediumBold"
        color: AppPalette.text
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        text: row.model.property
    }
    Card {
        objectName: "pendingReading_" + row.model.key
        Layout.fillWidth: true
        Material.background: AppPalette.card
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: row.model.meter + ", " + row.model.date + ": " + row.model.value + ". " + row.model.stateText

        // The pane's padding frames it, and its height follows it.
        ColumnLayout {
            anchors.fill: parent
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                CardText {
                    Layout.fillWidth: true
                    kind: "textCardMediumBold"
                    color: AppPalette.text
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    text: row.model.meter
                }
                CardText {
                    objectName: "pendingValue"
                    kind: "textCardMediumBold"
                    color: AppPalette.text
                    text: row.model.value
                }
            }
            CardText {
                Layout.fillWidth: true
                color: AppPalette.text
                text: row.model.flat + " · " + row.model.view
            }
            CardText {
                Layout.fillWidth: true
                color: AppPalette.text
                text: "Datum " + row.model.date + " · " + row.model.pressed
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                AppIcon {
                    Layout.alignment: Qt.AlignTop
                    name: row.refused ? "warning" : row.model.state === "sending" ? "send" : "schedule"
                    size: 18
                    color: row.refused ? AppPalette.deleteAction : AppPalette.text
                }
                CardText {
                    objectName: "pendingState"
                    Layout.fillWidth: true
                    color: row.refused ? AppPalette.deleteAction : AppPalette.text
                    text: row.model.stateText
                }
            }
            CardText {
                objectName: "pendingReason"
                Layout.fillWidth: true
                visible: text !== ""
                kind: "textCardCustom"
                customWeight: Font.Bold
                customColor: AppPalette.text
                text: row.model.reason
            }
            Flow {
                Layout.fillWidth: true
                visible: row.refused
                spacing: 8

                AppButton {
                    objectName: "pendingCorrect"
                    text: "Korrigieren"
                    Material.background: AppPalette.green
                    Material.foreground: AppPalette.white
                    onClicked: row.correctRequested(row.index)
                }
                AppButton {
                    objectName: "pendingDiscard"
                    text: "Verwerfen"
                    flat: true
                    onClicked: row.discardRequested(row.index)
                }
                AppButton {
                    objectName: "pendingResend"
                    text: "Erneut senden"
                    flat: true
                    onClicked: row.resendRequested(row.index)
                }
            }
        }
    }
}
