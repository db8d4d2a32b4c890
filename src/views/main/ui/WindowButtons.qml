import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// Minimise, maximise (toggles) and close, in the window-button colour sets.
RowLayout {
    id: buttons

    required property Window window

    spacing: 0

    component WindowButton: AbstractButton {
        id: control
        property windowButtonColors colours
        property string glyph
        Layout.preferredWidth: 46
        Layout.fillHeight: true
        Accessible.role: Accessible.Button
        background: Rectangle {
            color: control.pressed ? control.colours.mouseDown : control.hovered ? control.colours.mouseOver : control.colours.normal
        }
        contentItem: Label {
            text: control.glyph
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: control.pressed && control.colours.iconMouseDown.valid ? control.colours.iconMouseDown : control.hovered ? control.colours.iconMouseOver : control.colours.iconNormal
        }
    }

    WindowButton {
        objectName: "minimizeButton"
        colours: AppPalette.windowButtons
        glyph: "\u2013"
        Accessible.name: "Minimieren"
        onClicked: buttons.window.showMinimized()
    }
    WindowButton {
        objectName: "maximizeButton"
        colours: AppPalette.windowButtons
        glyph: buttons.window.visibility === Window.Maximized ? "\u2750" : "\u25a1"
        Accessible.name: "Maximieren"
        onClicked: buttons.window.visibility === Window.Maximized ? buttons.window.showNormal() : buttons.window.showMaximized()
    }
    WindowButton {
        objectName: "closeButton"
        colours: AppPalette.closeWindowButton
        glyph: "\u2715"
        Accessible.name: "Schließen"
        onClicked: buttons.window.close()
    }
}
