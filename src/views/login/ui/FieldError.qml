import QtQuick
import QtQuick.Controls
import Zelvora

// The error line under a login field.
Label {
    visible: text !== ""
    textFormat: Text.PlainText
    color: AppPalette.error
    font.pixelSize: 12
    Accessible.role: Accessible.AlertMessage
}
