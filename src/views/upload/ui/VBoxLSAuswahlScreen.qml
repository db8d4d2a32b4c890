import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// Upload page 1 of 2: step 1 chooses the meter data file, step 2 the property with a data
// point to send it to.
Page {
    id: screen

    readonly property VBoxLSState pageState: UploadScreens.vBoxLSState(screen)

    objectName: "vBoxLSAuswahlScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Zählerdatei Upload (1/2)"
        fontSize: 16
        helpTopic: "Datenpunkt-Upload1"
    }

    // The list is fetched when step 2 first shows.
    function fetchWhenShown() {
        if (pageState.fileChosen && pageState.bloc.kind === GetLSBloc.LSInitState)
            pageState.bloc.fetchBoxLS();
    }
    Component.onCompleted: fetchWhenShown()
    Connections {
        target: screen.pageState
        function onFileChanged() {
            screen.fetchWhenShown();
        }
        function onDetailsRequested(guid, property) {
            screen.StackView.view.push(details, {
                    "guid": guid,
                    "property": property
                });
        }
        function onUploadRefused(text) {
            refusedDialog.text = text;
            refusedDialog.open();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            Label {
                Layout.fillWidth: true
                text: "Schritt 1: Wählen Sie eine Zählerdatei aus."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppPalette.accent
                font.pixelSize: 16
            }
            Label {
                objectName: "fileChosenMark"
                visible: screen.pageState.fileChosen
                text: "✓"
                textFormat: Text.PlainText
                color: AppPalette.readRow
                font.pixelSize: 20
                font.bold: true
            }
        }
        AppButton {
            id: chooseFile
            objectName: "chooseFileButton"
            Layout.alignment: Qt.AlignHCenter
            visible: screen.pageState.fileName === "" && screen.pageState.filePath === ""
            text: "Zählerdatei auswählen"
            onClicked: screen.pageState.openFileExplorer(screen)
        }
        Card {
            objectName: "chosenFileCard"
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            visible: !chooseFile.visible
            padding: 4
            Material.background: AppPalette.card

            RowLayout {
                anchors.fill: parent
                spacing: 8
                FileKindIcon {
                    kind: screen.pageState.fileKind
                }
                CardText {
                    objectName: "chosenFileName"
                    Layout.fillWidth: true
                    kind: "textCardMedium"
                    text: screen.pageState.fileName
                }
                ToolButton {
                    objectName: "deleteFileButton"
                    Accessible.name: "Datei entfernen"
                    contentItem: AppIcon {
                        name: "delete"
                        color: AppPalette.error
                    }
                    onClicked: screen.pageState.deleteFile()
                }
            }
        }
        ColumnLayout {
            objectName: "uploadStep2"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            visible: screen.pageState.fileChosen
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: "Schritt 2: Wählen Sie einen Datenpunkt aus."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppPalette.accent
                font.pixelSize: 16
            }
            ZelvoraSearchWidget {
                Layout.fillWidth: true
                bloc: screen.pageState.bloc
                boxChoice: true
            }
            ListStateArea {
                loaded: screen.pageState.bloc.kind === GetLSBloc.LSLoaded
                failed: screen.pageState.bloc.kind === GetLSBloc.LSListError
                message: screen.pageState.bloc.message
                onRefreshRequested: screen.pageState.bloc.refreshBoxLS()

                BuildVBoxLSTable {
                    anchors.fill: parent
                    pageState: screen.pageState
                    onRefreshRequested: screen.pageState.bloc.refreshBoxLS()
                    onUploadRequested: row => screen.pageState.upload(row)
                }
            }
        }
        Item {
            Layout.fillHeight: true
            visible: !screen.pageState.fileChosen
        }
    }

    UploadInfoDialog {
        id: refusedDialog
        objectName: "uploadRefusedDialog"
        title: "Upload nicht möglich!"
    }
    Component {
        id: details
        VBoxDetailed {
        }
    }
}
