import QtQuick
import QtQuick.Controls
import Zelvora

// Stand-in for the upload property choice until it is built.
Page {
    objectName: "vBoxLSAuswahlScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Hochladen"
        helpTopic: "Hochladen"
    }

    NotAvailableText {
    }
}
