import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// One calm line over a list the cache showed because the service could not be asked, with
// the time it was fetched; nothing while the list is fresh.
Label {
    id: line

    // The state holder's offlineNote: "" while the list is fresh.
    property string note

    objectName: "offlineNoteLine"
    Layout.fillWidth: true
    Layout.maximumWidth: 800
    Layout.alignment: Qt.AlignHCenter
    visible: note !== ""
    text: note
    textFormat: Text.PlainText
    color: AppPalette.hint
    font.pixelSize: 13
    font.italic: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    Accessible.name: note
}
