import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zelvora

// The loading circle: centred, below an empty gap.
Item {
    implicitWidth: indicator.implicitWidth
    implicitHeight: 80 + indicator.implicitHeight

    BusyIndicator {
        id: indicator
        objectName: "circularLoader"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 80
        running: true
        Material.accent: AppPalette.green
        Accessible.name: "Wird geladen"
    }
}
