import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The Windows title bar: the name, an area that moves the window, the window buttons.
Rectangle {
    id: bar

    required property Window window

    objectName: "titleBar"
    implicitHeight: 32
    color: AppPalette.background

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            Layout.leftMargin: 10
            text: "Zelvora"
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: AppPalette.text
        }
        Item {
            objectName: "titleBarDragArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            DragHandler {
                target: null
                onActiveChanged: if (active)
                    bar.window.startSystemMove()
            }
        }
        WindowButtons {
            window: bar.window
            Layout.fillHeight: true
        }
    }
}
