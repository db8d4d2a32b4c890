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
    // On Windows the window-control plug-in sizes, centres and shows the window itself and
    // the application draws its own title bar.
    visible: !PlatformFacts.isWindows
    flags: PlatformFacts.isWindows ? Qt.Window | Qt.FramelessWindowHint : Qt.Window

    Material.theme: ThemeBloc.dark ? Material.Dark : Material.Light
    Material.primary: AppPalette.primary
    Material.accent: AppPalette.accent
    color: AppPalette.background

    // A tap that no control takes closes the keyboard.
    MouseArea {
        anchors.fill: parent
        z: -1
        Accessible.ignored: true
        onPressed: mouse => {
            root.contentItem.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            Layout.fillWidth: true
            active: PlatformFacts.isWindows
            sourceComponent: TitleBar {
                window: root
            }
        }
        // The session switch: the login screen until a session is announced open.
        Loader {
            id: sessionSwitch
            objectName: "sessionSwitch"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: Session.sessionState === 1 ? mainTabs : loginScreen
        }
    }

    // A camera scan covers the whole window until it ends. Loaded by address, so QtMultimedia
    // is only loaded once a scan starts.
    Loader {
        objectName: "cameraScanLoader"
        anchors.fill: parent
        z: 50
        active: Screens.cameraScan.active
        Component.onCompleted: setSource("qrc:/Zelvora/widgets/scanner/CameraScannerPage.qml", {
                "session": Screens.cameraScan
            })
    }

    MessageArea {
        objectName: "messageArea"
        anchors.fill: parent
        z: 100
    }

    // Told once at start: the local store was damaged and made anew, with what was kept.
    Dialog {
        id: storeRecoveryDialog

        objectName: "storeRecoveryDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 400, 420)
        modal: true
        closePolicy: Popup.NoAutoClose
        title: "Lokaler Speicher neu angelegt"

        Label {
            objectName: "storeRecoveryText"
            width: storeRecoveryDialog.availableWidth
            text: StoreRecovery.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
        footer: DialogButtonBox {
            AppButton {
                objectName: "storeRecoveryOk"
                text: "OK"
                flat: true
                onClicked: storeRecoveryDialog.close()
            }
        }
        onClosed: StoreRecovery.acknowledge()
        Component.onCompleted: {
            if (StoreRecovery.text !== "")
                open();
        }
    }

    // The login screen's own page stack: its box card opens the box discovery on top.
    Component {
        id: loginScreen
        StackView {
            objectName: "loginPageStack"
            initialItem: LoginScreen {
            }
        }
    }
    // By address: the shell and every screen it holds are compiled when a session opens, not
    // before the login screen's first frame.
    Component {
        id: mainTabs
        Loader {
            source: "qrc:/Zelvora/views/main/ui/StartScreen.qml"
        }
    }
}
