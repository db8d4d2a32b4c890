import QtQuick
import QtQuick.Controls
import Zelvora

// What a tab shows whose screens are not built yet.
Label {
    anchors.centerIn: parent
    text: "Noch nicht verfügbar"
    textFormat: Text.PlainText
    font.pixelSize: 17
    color: AppPalette.text
}
