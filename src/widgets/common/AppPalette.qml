pragma Singleton
import QtQuick
import Zelvora

// Colours that follow the selected theme, in one place for every screen.
QtObject {
    readonly property bool light: !ThemeBloc.dark
    // Accent: green in the light theme, yellow in the dark one.
    readonly property color accent: light ? Globals.greenColor : Globals.yellowColor
    readonly property color text: light ? "black" : "white"
    readonly property color background: light ? Globals.whiteColor : Globals.blackColor
    readonly property color card: light ? Globals.whiteColor : Globals.darkColor
}
