import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// A label and a green switch; the switch shows `value` and reports the user's choice, which
// the screen's state turns into the new value. A tap beside the switch only logs.
Item {
    id: row

    property alias text: label.text
    property alias fontSize: label.font.pixelSize
    property bool value
    property alias switchName: control.objectName
    signal switched(bool on)

    function choose(on) {
        row.switched(on);
        // The state decides what the switch shows, also when it refused the change.
        control.checked = Qt.binding(() => row.value);
    }

    implicitHeight: Math.max(label.implicitHeight, control.implicitHeight)
    implicitWidth: label.implicitWidth + control.implicitWidth + 16

    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: console.log("Tapped")
    }
    RowLayout {
        anchors.fill: parent
        spacing: 16

        Label {
            id: label
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.text
        }
        Switch {
            id: control
            checked: row.value
            focusPolicy: Qt.StrongFocus
            Material.accent: AppPalette.green
            Accessible.name: label.text
            onToggled: row.choose(checked)
            Keys.onReturnPressed: row.choose(!checked)
            Keys.onEnterPressed: row.choose(!checked)
        }
    }
}
