import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

ApplicationWindow {
    id: root

    title: "Zelvora"
    width: 600
    height: 800
    // On Windows the window-control plug-in sizes, centres and shows the window itself.
    visible: !Globals.isWindows

    Material.theme: ThemeBloc.dark ? Material.Dark : Material.Light
    Material.primary: Globals.primaryColor
    Material.accent: ThemeBloc.dark ? Globals.yellowColor : Globals.greenColor
    color: ThemeBloc.dark ? Globals.blackColor : Globals.whiteColor

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            objectName: "appTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Zelvora"
            textFormat: Text.PlainText
            font.pixelSize: 32
            Accessible.role: Accessible.Heading
        }
        Label {
            objectName: "appVersion"
            Layout.alignment: Qt.AlignHCenter
            text: Globals.initPackageInfo().version
            textFormat: Text.PlainText
            opacity: 0.7
        }
    }
}
