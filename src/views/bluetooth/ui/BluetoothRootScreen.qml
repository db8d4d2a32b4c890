import QtQuick
import QtQuick.Controls
import Zelvora

// Stand-in for the box discovery until it is built.
Page {
    objectName: "bluetoothRootScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Zelvora.Box"
        helpTopic: "Zelvora.Box"
    }

    NotAvailableText {
    }
}
