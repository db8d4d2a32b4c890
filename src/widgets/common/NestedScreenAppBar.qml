import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// The app bar of a pushed screen: its back button closes the screen of the given stack.
StartScreenAppBar {
    // The attached StackView.view, a template StackView.
    property T.StackView stack
    // Asked before the screen closes; false keeps it open (the screen then asks the user).
    property var leaveCheck: null

    showBack: true
    onBackRequested: if (stack && (!leaveCheck || leaveCheck()))
        stack.pop()
}
