import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The connection button of the box screens' app bars, following the device's state.
ToolButton {
    id: button

    required property string deviceId
    readonly property BleConnectionButtonState state: BoxScreens.connectionButton(button, deviceId)

    objectName: "connectionButton"
    enabled: state.enabled
    Accessible.name: state.label
    contentItem: RowLayout {
        spacing: 4
        AppIcon {
            name: button.state.iconName
            color: button.state.color
            size: 20
        }
        Label {
            objectName: "connectionButtonLabel"
            text: button.state.label
            textFormat: Text.PlainText
            color: button.state.color
            font.bold: true
        }
    }
    onClicked: state.activate()
}
