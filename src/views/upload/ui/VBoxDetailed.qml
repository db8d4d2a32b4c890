import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// Upload page 2 of 2: the property's data point, whether the chosen file fits it, and the
// upload.
Page {
    id: screen

    required property string guid
    required property propertyRow property
    // The page's state takes the property's values by name.
    readonly property VBoxDetailedState pageState: UploadScreens.vBoxDetailedState(screen, guid, {
            "nr": property.nr,
            "strasse": property.strasse,
            "plz": property.plz,
            "ort": property.ort
        })

    objectName: "vBoxDetailed"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Zählerdatei Upload (2/2)"
        fontSize: 16
        helpTopic: "Datenpunkt Upload2"
        stack: screen.StackView.view
    }

    Connections {
        target: screen.pageState
        function onUploadSucceeded() {
            successDialog.open();
        }
    }

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 16
        visible: screen.pageState.loading
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        visible: !screen.pageState.loading
        spacing: 8

        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            text: "Liegenschaft"
            textFormat: Text.PlainText
            color: AppPalette.accent
            font.pixelSize: 16
        }
        Card {
            objectName: "dataPointCard"
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            Material.background: AppPalette.card

            ColumnLayout {
                anchors.fill: parent
                spacing: 2
                CardText {
                    Layout.fillWidth: true
                    text: "LS-Nr.: " + screen.pageState.lsNr
                }
                CardText {
                    Layout.fillWidth: true
                    text: screen.pageState.strasse
                }
                CardText {
                    Layout.fillWidth: true
                    text: screen.pageState.plzOrt
                }
                CardText {
                    objectName: "dataPointAdapter"
                    Layout.fillWidth: true
                    text: "Dateiformat: " + screen.pageState.adapter
                }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            text: "Datei"
            textFormat: Text.PlainText
            color: AppPalette.accent
            font.pixelSize: 16
        }
        Card {
            objectName: "uploadFileCard"
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            Material.background: AppPalette.card

            ColumnLayout {
                anchors.fill: parent
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    FileKindIcon {
                        kind: screen.pageState.fileKind
                    }
                    CardText {
                        Layout.fillWidth: true
                        kind: "textCardMedium"
                        text: screen.pageState.fileName
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    CardText {
                        text: "Status: "
                    }
                    Label {
                        objectName: "compatibleMark"
                        text: screen.pageState.compatible ? "☑" : "✗"
                        textFormat: Text.PlainText
                        color: screen.pageState.compatible ? AppPalette.readRow : AppPalette.error
                        font.pixelSize: 20
                        font.bold: true
                    }
                    CardText {
                        objectName: "compatibilityStatus"
                        Layout.fillWidth: true
                        visible: !screen.pageState.compatible
                        text: screen.pageState.statusText
                    }
                }
            }
        }
        AppButton {
            objectName: "uploadNowButton"
            Layout.alignment: Qt.AlignHCenter
            enabled: screen.pageState.compatible && !screen.pageState.uploading
            highlighted: true
            Material.accent: AppPalette.green
            contentItem: RowLayout {
                spacing: 6
                AppIcon {
                    name: "cloudUpload"
                    size: 20
                    color: AppPalette.white
                }
                Label {
                    text: "Datei jetzt hochladen"
                    textFormat: Text.PlainText
                    color: AppPalette.white
                }
            }
            Accessible.name: "Datei jetzt hochladen"
            onClicked: screen.pageState.upload()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            visible: screen.pageState.uploading && screen.pageState.progress >= 0
            ProgressBar {
                objectName: "uploadProgress"
                Layout.fillWidth: true
                from: 0
                to: 100
                value: Math.max(0, screen.pageState.progress)
                Material.accent: AppPalette.green
            }
            Label {
                text: Math.max(0, screen.pageState.progress) + " %"
                textFormat: Text.PlainText
                color: AppPalette.text
            }
            AppButton {
                objectName: "cancelUploadButton"
                visible: screen.pageState.cancellable
                text: "Abbrechen"
                flat: true
                onClicked: screen.pageState.cancelUpload()
            }
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: screen.pageState.uploading && screen.pageState.progress < 0
            running: visible
        }
        Item {
            Layout.fillHeight: true
        }
    }

    UploadInfoDialog {
        id: successDialog
        objectName: "uploadSuccessDialog"
        kind: "success"
        title: "Erfolg"
        text: "Zählerdatei erfolgreich hochgeladen!"
        onConfirmed: {
            screen.pageState.confirmSuccess();
            screen.StackView.view.pop();
        }
    }
}
