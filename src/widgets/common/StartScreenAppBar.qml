import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The app bar of a tab's root screen.
ToolBar {
    id: bar

    property string title
    property string helpTopic
    property int fontSize: 20
    // Set by nested screens: a back button in place of the application icon.
    property bool showBack: false
    signal backRequested

    Material.background: AppPalette.background
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 8

        Image {
            visible: !bar.showBack
            source: "qrc:/Zelvora/assets/images/ic_launcher.png"
            sourceSize.width: 36
            sourceSize.height: 36
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }
        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            Accessible.name: "Zurück"
            contentItem: AppIcon {
                name: "chevronLeft"
                color: AppPalette.accent
                size: 24
            }
            onClicked: bar.backRequested()
        }
        Label {
            objectName: "appBarTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            font.pixelSize: bar.fontSize
            font.bold: true
            color: AppPalette.accent
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        Loader {
            active: PlatformFacts.isTest
            sourceComponent: AppBarHelpModal {
                topic: bar.helpTopic
            }
        }
    }
}
