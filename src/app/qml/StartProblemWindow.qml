import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Why Zelvora does not start, shown before its own window exists; closing it ends the
// program. Plain colours of the style: the application's palette is not made yet.
ApplicationWindow {
    id: window

    required property string problemText

    objectName: "startProblemWindow"
    title: "Zelvora"
    width: 420
    height: Math.max(200, content.implicitHeight + 48)
    minimumWidth: 300
    minimumHeight: 160

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            objectName: "startProblemText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: window.problemText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
        Button {
            objectName: "startProblemClose"
            Layout.alignment: Qt.AlignRight
            text: "Schließen"
            highlighted: true
            focus: true
            onClicked: window.close()
            Keys.onReturnPressed: window.close()
        }
    }
}
