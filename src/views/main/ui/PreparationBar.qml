import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The property being made available offline, on every tab until it ends: what is done so far
// and a way to stop it.
Pane {
    id: bar

    objectName: "preparationBar"
    visible: OfflinePreparation.running
    padding: 8
    background: Rectangle {
        color: AppPalette.card
        Rectangle {
            width: parent.width
            height: 1
            color: AppPalette.border
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: "Offline verfügbar machen: " + OfflinePreparation.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.text
                font.bold: true
            }
            ProgressBar {
                objectName: "preparationProgress"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: OfflinePreparation.fraction
            }
            Label {
                objectName: "preparationProgressText"
                text: OfflinePreparation.progressText
                textFormat: Text.PlainText
                color: AppPalette.text
                font.pixelSize: 13
            }
        }
        AppButton {
            objectName: "preparationCancel"
            text: "Abbrechen"
            flat: true
            icon.width: 0
            onClicked: OfflinePreparation.cancel()
        }
    }
}
