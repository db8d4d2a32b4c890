import QtQuick
import QtQuick.Controls

// The error line under a login field.
Label {
    visible: text !== ""
    textFormat: Text.PlainText
    color: "#EF5350"
    font.pixelSize: 12
    Accessible.role: Accessible.AlertMessage
}
