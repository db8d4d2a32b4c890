import QtQuick
import QtQuick.Controls

// A button that Enter activates as well as Space, for keyboard users on the desktop.
Button {
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
