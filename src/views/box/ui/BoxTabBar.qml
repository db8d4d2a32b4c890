import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zelvora

// The two tabs of the box pages, marked in orange.
TabBar {
    id: tabs

    required property var names
    signal tabTapped(int index)

    Material.accent: AppPalette.boxTabAccent
    Material.background: AppPalette.boxBar

    Repeater {
        model: tabs.names

        TabButton {
            required property string modelData
            required property int index
            objectName: "tab_" + modelData
            text: modelData
            font.pixelSize: 18
            font.capitalization: Font.MixedCase
            onClicked: tabs.tabTapped(index)
        }
    }
}
