import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Zelvora

// The camera page of a scan: the picture with a sweeping scan line, the torch switch and the
// cancel label. The frames go to the session's decoder; the first code ends the scan.
Rectangle {
    id: page

    required property CameraScanSession session
    property bool torchOn: false

    objectName: "cameraScannerPage"
    color: AppPalette.black

    CaptureSession {
        camera: Camera {
            active: true
            torchMode: page.torchOn ? Camera.TorchOn : Camera.TorchOff
        }
        videoOutput: output
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: page.session.attachSink(output.videoSink)
    }
    // Where to hold the code, with the line that sweeps across it.
    Rectangle {
        id: frame
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.8
        height: width * 0.6
        color: "transparent"
        border.color: AppPalette.white
        border.width: 2
        radius: 8

        Rectangle {
            objectName: "scanLine"
            width: parent.width - 8
            x: 4
            height: 2
            color: page.session.scanLineColor
            SequentialAnimation on y  {
                loops: Animation.Infinite
                NumberAnimation {
                    from: 4
                    to: frame.height - 6
                    duration: 1500
                }
                NumberAnimation {
                    from: frame.height - 6
                    to: 4
                    duration: 1500
                }
            }
        }
    }
    ToolButton {
        objectName: "torchButton"
        visible: page.session.torchSwitch
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        checkable: true
        checked: page.torchOn
        Accessible.name: "Licht"
        contentItem: Label {
            text: page.torchOn ? "Licht aus" : "Licht an"
            textFormat: Text.PlainText
            color: AppPalette.white
            font.pixelSize: 16
        }
        onToggled: page.torchOn = checked
    }
    AppButton {
        objectName: "scanCancelButton"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: 32
        flat: true
        text: page.session.cancelLabel
        Material.foreground: AppPalette.white
        font.pixelSize: 18
        font.capitalization: Font.MixedCase
        onClicked: page.session.cancel()
    }
}
