import QtQuick
import QtQuick.Controls

// The label above a login field; it stays readable while the field holds text.
Label {
    textFormat: Text.PlainText
    font.pixelSize: 13
    Accessible.ignored: true
}
