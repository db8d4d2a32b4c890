import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The properties with a data point, one card each; "Hochladen" is enabled while a file is
// chosen.
RefreshableListView {
    id: table

    required property VBoxLSState pageState

    signal uploadRequested(int row)

    objectName: "vBoxLSTable"
    model: pageState.bloc.model
    spacing: 6

    delegate: Card {
        id: card

        required property int index
        required property string nr
        required property string strasse
        required property string plz
        required property string ort

        objectName: "vBoxLSRow_" + nr
        width: ListView.view.width
        Material.background: AppPalette.card

        RowLayout {
            anchors.fill: parent
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 6
                spacing: 2
                CardText {
                    Layout.fillWidth: true
                    text: "LS-Nr. " + card.nr
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: AppPalette.text
                    opacity: 0.3
                }
                CardText {
                    Layout.fillWidth: true
                    text: card.strasse
                }
                CardText {
                    Layout.fillWidth: true
                    text: card.plz + " " + card.ort
                }
            }
            AppButton {
                objectName: "hochladenButton_" + card.nr
                Layout.fillWidth: true
                Layout.preferredWidth: 4
                text: "Hochladen"
                icon.source: ""
                enabled: table.pageState.uploadEnabled
                highlighted: true
                Material.accent: AppPalette.green
                contentItem: RowLayout {
                    spacing: 6
                    AppIcon {
                        Layout.alignment: Qt.AlignVCenter
                        name: "cloudUpload"
                        size: 20
                        color: AppPalette.white
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Hochladen"
                        textFormat: Text.PlainText
                        color: AppPalette.white
                        elide: Text.ElideRight
                    }
                }
                onClicked: table.uploadRequested(card.index)
            }
        }
    }
}
