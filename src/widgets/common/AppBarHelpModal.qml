import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The help button of the app bars and the sheet it opens from the bottom edge.
ToolButton {
    id: button

    property string topic

    objectName: "helpButton"
    Accessible.name: "Hilfe"
    contentItem: AppIcon {
        name: "help"
        color: AppPalette.accent
    }
    onClicked: sheet.open()

    Drawer {
        id: sheet
        objectName: "helpSheet"
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        background: Rectangle {
            color: Material.primary
            radius: 20
            // Only the top corners are round.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 20
                color: parent.color
            }
        }

        ColumnLayout {
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: 12
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 60
                height: 4
                radius: 2
                color: AppPalette.hint
            }
            Image {
                Layout.alignment: Qt.AlignHCenter
                source: "qrc:/Zelvora/assets/images/ic_launcher.png"
                sourceSize.width: 50
                sourceSize.height: 50
                smooth: true
                mipmap: true
            }
            Label {
                objectName: "helpText"
                Layout.maximumWidth: sheet.width - 32
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: "??? Hier Hilfe Content für die View " + button.topic + " ???"
            }
        }
    }
}
