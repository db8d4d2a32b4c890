import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The installation list: waiting meters first, then the installed ones, then those only found
// by the scan. A tap marks or unmarks a meter; the hint field stores the meter's hint.
RefreshableListView {
    id: list

    required property BleDeviceState deviceState
    readonly property bool listShown: !deviceState.loading && !deviceState.montageListEmpty

    objectName: "montageList"
    spacing: 4
    // Rows leaving the view are handed to those coming in: 500 meters fling smoothly.
    reuseItems: true
    model: listShown ? deviceState.montage.rows : null
    onRefreshRequested: deviceState.refreshMontage()

    header: Item {
        width: list.width
        height: list.listShown ? 0 : 140

        CircularLoader {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: list.deviceState.loading
        }
        AppButton {
            objectName: "addMeterButton"
            anchors.centerIn: parent
            visible: !list.deviceState.loading && list.deviceState.montageListEmpty
            enabled: list.deviceState.canAdd
            text: "Hinzufügen"
            font.capitalization: Font.MixedCase
            onClicked: {
                list.deviceState.addEntry();
                list.forceActiveFocus();
            }
        }
    }

    delegate: Card {
        id: row
        required property int index
        required property string nr
        required property string typ
        required property string hersteller
        required property string rssi
        required property string rssiImage
        required property color rowColor
        required property color textColor
        required property string hinweis

        objectName: "montageRow_" + nr
        width: ListView.view.width
        implicitHeight: rowLayout.implicitHeight + topPadding + bottomPadding
        padding: 6
        Material.background: rowColor
        // A reused row shows its new meter's hint, whatever was typed into it before.
        ListView.onReused: hint.text = row.hinweis

        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.nr + " " + row.typ + row.hersteller
        Accessible.onPressAction: list.deviceState.montage.toggle(row.index)
        Keys.onReturnPressed: list.deviceState.montage.toggle(row.index)
        Keys.onEnterPressed: list.deviceState.montage.toggle(row.index)
        Keys.onSpacePressed: list.deviceState.montage.toggle(row.index)

        TapHandler {
            onTapped: list.deviceState.montage.toggle(row.index)
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -row.padding
            color: "transparent"
            border.color: AppPalette.accent
            border.width: 2
            visible: row.activeFocus
        }
        RowLayout {
            id: rowLayout
            anchors.fill: parent
            spacing: 8

            ColumnLayout {
                Layout.preferredWidth: 40
                spacing: 2
                Image {
                    objectName: "rssiImage"
                    Layout.leftMargin: 10
                    Layout.preferredWidth: 15
                    Layout.preferredHeight: 15
                    source: row.rssiImage
                    sourceSize.width: 30
                    sourceSize.height: 30
                }
                Label {
                    visible: row.rssi !== ""
                    text: row.rssi
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: row.textColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    text: row.nr
                    textFormat: Text.PlainText
                    font.pixelSize: 19
                    color: row.textColor
                }
                Label {
                    objectName: "typText"
                    Layout.fillWidth: true
                    text: row.typ + row.hersteller
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: row.textColor
                    elide: Text.ElideRight
                }
            }
            TextField {
                id: hint
                objectName: "hintField"
                Layout.preferredWidth: 140
                Layout.preferredHeight: 35
                Layout.margins: 5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                topPadding: 0
                bottomPadding: 0
                placeholderText: "Hinweis"
                text: row.hinweis
                color: AppPalette.text
                background: Rectangle {
                    radius: 8
                    color: AppPalette.boxHintField
                    border.width: 1
                    border.color: hint.activeFocus ? AppPalette.yellow : AppPalette.text
                }
                // Submitting, then leaving the field, stores the hint twice, as the box expects.
                onAccepted: list.deviceState.montage.submitHint(row.index, text)
                onActiveFocusChanged: {
                    if (activeFocus && text !== "")
                        selectAll();
                    else if (!activeFocus)
                        list.deviceState.montage.submitHint(row.index, text);
                }
            }
        }
    }
}
