import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// One queued reading: where it belongs, what was pressed and when, and its state. A refused
// one offers what the reader can do.
Card {
    id: card

    required property int index
    // The row's roles, as the view hands them to a delegate.
    required property var model
    readonly property bool refused: model.state === "refused"
    signal correctRequested(int row)
    signal discardRequested(int row)
    signal resendRequested(int row)

    objectName: "pendingReading_" + model.key
    Material.background: AppPalette.card
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: model.meter + ", " + model.date + ": " + model.value + ". " + model.stateText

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
                text: card.model.meter
            }
            CardText {
                objectName: "pendingValue"
                kind: "textCardMediumBold"
                color: AppPalette.text
                text: card.model.value
            }
        }
        CardText {
            Layout.fillWidth: true
            color: AppPalette.text
            text: card.model.flat + " · " + card.model.view
        }
        CardText {
            Layout.fillWidth: true
            color: AppPalette.text
            text: "Datum " + card.model.date + " · " + card.model.pressed
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            AppIcon {
                Layout.alignment: Qt.AlignTop
                name: card.refused ? "warning" : card.model.state === "sending" ? "send" : "schedule"
                size: 18
                color: card.refused ? AppPalette.deleteAction : AppPalette.text
            }
            CardText {
                objectName: "pendingState"
                Layout.fillWidth: true
                color: card.refused ? AppPalette.deleteAction : AppPalette.text
                text: card.model.stateText
            }
        }
        CardText {
            objectName: "pendingReason"
            Layout.fillWidth: true
            visible: text !== ""
            kind: "textCardCustom"
            customWeight: Font.Bold
            customColor: AppPalette.text
            text: card.model.reason
        }
        Flow {
            Layout.fillWidth: true
            visible: card.refused
            spacing: 8

            AppButton {
                objectName: "pendingCorrect"
                text: "Korrigieren"
                Material.background: AppPalette.green
                Material.foreground: AppPalette.white
                onClicked: card.correctRequested(card.index)
            }
            AppButton {
                objectName: "pendingDiscard"
                text: "Verwerfen"
                flat: true
                onClicked: card.discardRequested(card.index)
            }
            AppButton {
                objectName: "pendingResend"
                text: "Erneut senden"
                flat: true
                onClicked: card.resendRequested(card.index)
            }
        }
    }
}
