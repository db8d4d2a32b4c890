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

    // The box screens.
    readonly property color boxPage: light ? Globals.greyColor : Globals.blackColor
    readonly property color boxBar: light ? Globals.whiteColor : Globals.blackColor
    readonly property color boxTabAccent: "#ffab40"
    readonly property color boxAdapterOff: "#424242"
    readonly property color boxConnectedRow: "#c8e6c9"
    readonly property color boxStopButton: "#f44336"
    readonly property color boxHintField: light ? Globals.whiteColor : "#757575"
}
