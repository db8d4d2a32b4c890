import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The connection button of the box screens' app bars, following the device's screenState.
ToolButton {
    id: button

    required property string deviceId
    readonly property BleConnectionButtonState screenState: BoxScreens.connectionButton(button, deviceId)

    objectName: "connectionButton"
    enabled: screenState.enabled
    Accessible.name: screenState.label
    contentItem: RowLayout {
        spacing: 4
        AppIcon {
            name: button.screenState.iconName
            color: button.screenState.color
            size: 20
        }
        Label {
            objectName: "connectionButtonLabel"
            text: button.screenState.label
            textFormat: Text.PlainText
            color: button.screenState.color
            font.bold: true
        }
    }
    onClicked: screenState.activate()
}
