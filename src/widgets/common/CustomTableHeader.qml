pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zelvora

// The "Datum" | "Wert" header above a reading list.
RowLayout {
    id: header

    Layout.topMargin: 10
    spacing: 0

    Repeater {
        model: ["Datum", "Wert"]

        CardText {
            required property string modelData
            Layout.fillWidth: true
            // Equal halves, as the rows': the titles stand over their columns.
            Layout.preferredWidth: header.width / 2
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
