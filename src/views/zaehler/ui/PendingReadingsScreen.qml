pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// "Ausstehende Werte": every reading of the offline queue with its state, newest first and
// grouped by property. A reading the service refused waits for the reader: correct it,
// discard it, or send it again.
Page {
    id: screen

    readonly property PendingReadingsState screenState: ReadingScreens.pendingReadingsState(screen)
    // A property number: only its readings. Empty: all.
    property string filter

    function openCorrection(row) {
        const correction = screenState.correction(row);
        if (correction.meters === undefined)
            return;
        TapCubit.sendData(correction.date);
        StackView.view.push(wertScreen, {
                "lsProperty": correction.lsProperty,
                "flat": correction.flat,
                "meters": correction.meters,
                "startPosition": correction.startPosition,
                "correctionValue": correction.valueText,
                "correctionEntry": correction.entryId,
                "correctionSequence": correction.sequence
            });
    }
    function askDiscard(row) {
        discardDialog.row = row;
        discardDialog.question = screenState.discardQuestion(row);
        discardDialog.open();
    }

    objectName: "pendingReadingsScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Ausstehende Werte"
        helpTopic: "Ausstehende Werte"
        stack: screen.StackView.view
    }

    Binding {
        target: screen.screenState
        property: "filter"
        value: screen.filter
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        AppButton {
            objectName: "pendingSubmit"
            Layout.alignment: Qt.AlignHCenter
            visible: list.count > 0
            text: "Jetzt senden"
            Material.background: AppPalette.green
            Material.foreground: AppPalette.white
            onClicked: screen.screenState.submit()
        }
        CardText {
            objectName: "pendingOtherLogins"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            kind: "textCardMedium"
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            text: screen.screenState.otherLoginsText
        }
        CardText {
            objectName: "pendingEmpty"
            Layout.fillWidth: true
            Layout.topMargin: 32
            visible: list.count === 0
            horizontalAlignment: Text.AlignHCenter
            kind: "textCardMedium"
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            text: screen.screenState.emptyText
        }
        ListView {
            id: list
            objectName: "pendingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            clip: true
            spacing: 8
            model: screen.screenState.model
            delegate: PendingReadingCard {
                width: list.width
                onCorrectRequested: row => screen.openCorrection(row)
                onDiscardRequested: row => screen.askDiscard(row)
                onResendRequested: row => screen.screenState.resend(row)
            }
        }
    }
    Dialog {
        id: discardDialog

        property int row: -1
        property string question

        objectName: "discardDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 400, 480)
        modal: true
        focus: true

        Label {
            objectName: "discardQuestion"
            width: parent.width
            text: discardDialog.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
        footer: DialogButtonBox {
            AppButton {
                objectName: "discardCancel"
                text: "Abbrechen"
                flat: true
                onClicked: discardDialog.close()
            }
            AppButton {
                objectName: "discardConfirm"
                text: "Verwerfen"
                flat: true
                onClicked: {
                    screen.screenState.discard(discardDialog.row);
                    discardDialog.close();
                }
            }
        }
    }
    Component {
        id: wertScreen
        WertScreen {
        }
    }
}
