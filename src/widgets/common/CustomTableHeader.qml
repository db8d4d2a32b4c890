pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zelvora

// The "Datum" | "Wert" header above a reading list.
RowLayout {
    Layout.topMargin: 10
    spacing: 0

    Repeater {
        model: ["Datum", "Wert"]

        CardText {
            required property string modelData
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            kind: "textCardCustom"
            text: modelData
            customSize: 16
            customWeight: Font.Bold
            customColor: AppPalette.accent
            Accessible.role: Accessible.ColumnHeader
        }
    }
}
