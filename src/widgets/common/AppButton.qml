import QtQuick
import QtQuick.Controls

// A button that Enter activates as well as Space, for keyboard users on the desktop. Filled, but
// without Material's shadow, which draws every button through a layer and a blur shader.
Button {
    background.layer.enabled: false
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
