import QtQuick
import QtQuick.Controls

// The app bar of a pushed screen: its back button closes the screen of the given stack.
StartScreenAppBar {
    property var stack

    showBack: true
    onBackRequested: if (stack)
        stack.pop()
}
