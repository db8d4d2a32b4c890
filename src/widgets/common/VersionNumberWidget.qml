import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// "Version" and the installed version, bottom right.
ColumnLayout {
    id: footer

    property string version: "Unknown"

    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Version " + versionText.text
    // The package information arrives after the first frame, as on the phones.
    Component.onCompleted: Qt.callLater(() => {
            footer.version = PlatformFacts.initPackageInfo().version;
        })

    Label {
        Layout.alignment: Qt.AlignRight
        text: "Version"
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: AppPalette.text
    }
    Label {
        id: versionText
        objectName: "versionText"
        Layout.alignment: Qt.AlignRight
        text: footer.version === "" ? "Not set" : footer.version
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: AppPalette.text
    }
}
