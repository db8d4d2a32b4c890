import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The main shell once a session is open: one page stack per tab, all kept alive, above the
// tab bar. The tabs follow the shell's own account request.
Page {
    id: shell

    readonly property GetAccountBloc account: Screens.getAccountBloc(shell)
    readonly property bool ready: account.loaded && Shell.hasAccount
    // The root screen of each tab, by the type name the shell state gives.
    // Tab name to screen component, a JS object. The box's by address: its screens and charts
    // are compiled when the tab is first shown.
    readonly property var rootComponents: ({
            "HomeScreen": homeScreen,
            "LiegenschaftenScreen": liegenschaftenScreen,
            "StatisticsScreen": statisticsScreen,
            "VBoxLSAuswahlScreen": uploadScreen,
            "BluetoothRootScreen": "qrc:/Zelvora/views/bluetooth/ui/BluetoothRootScreen.qml"
        })

    function stackOf(tabName) {
        if (tabName === "Box")
            return boxStack.item;
        for (let i = 0; i < stacks.count; ++i) {
            const stack = stacks.itemAt(i);
            if (stack && stack.tabName === tabName)
                return stack;
        }
        return null;
    }
    // System back: a page of the current tab, else "Start", else (Back key only) the end.
    function goBack(mayClose) {
        const stack = stackOf(Shell.currentTabName);
        const popped = stack !== null && stack.depth > 1 && stack.pop() !== null;
        if (Shell.handleBack(popped) && mayClose)
            Qt.quit();
    }

    // The box tab is built when it is first shown: its discovery works the radio.
    property bool boxTabShown: false

    objectName: "startScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    Component.onCompleted: {
        Shell.reset();
        account.fetchAccData();
    }

    Connections {
        target: shell.account
        function onStateChanged() {
            if (shell.account.loaded)
                Shell.setAccountFrom(shell.account);
            else if (shell.account.failed)
                Screens.checkConnection();
        }
    }
    Connections {
        target: Shell
        function onCurrentTabChanged() {
            if (Shell.currentTabName === "Box")
                shell.boxTabShown = true;
        }
        function onPopToRootRequested(tabName) {
            const stack = shell.stackOf(tabName);
            if (stack)
                stack.pop(null);
        }
    }
    Shortcut {
        sequences: ["Back"]
        enabled: shell.ready
        onActivated: shell.goBack(true)
    }
    Shortcut {
        sequences: ["Esc"]
        enabled: shell.ready
        onActivated: shell.goBack(false)
    }

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !shell.ready
    }
    Item {
        anchors.fill: parent
        visible: shell.ready

        Repeater {
            id: stacks
            model: Shell.pageStacks

            StackView {
                required property string modelData
                readonly property string tabName: modelData

                objectName: Shell.pageStackKey(modelData)
                anchors.fill: parent
                visible: Shell.currentTabName === modelData
                initialItem: shell.rootComponents[Shell.rootScreen(modelData)]
            }
        }
        // The box tab has no bar item and is reached from its home tile only.
        Loader {
            id: boxStack
            anchors.fill: parent
            active: shell.boxTabShown && Shell.tabNames.indexOf("Box") >= 0
            visible: Shell.currentTabName === "Box"
            sourceComponent: StackView {
                objectName: "boxPageStack"
                initialItem: shell.rootComponents[Shell.rootScreen("Box")]
            }
        }
    }

    footer: ColumnLayout {
        spacing: 0

        PreparationBar {
            Layout.fillWidth: true
        }
        Pane {
            Layout.fillWidth: true
            visible: shell.ready
            padding: 0
            // A hairline instead of Material's elevation, which draws through a layer and a shader.
            background: Rectangle {
                color: AppPalette.background
                Rectangle {
                    width: parent.width
                    height: 1
                    color: AppPalette.border
                }
            }

            RowLayout {
                anchors.fill: parent
                spacing: 0

                Repeater {
                    model: Shell.barItems

                    ShellBarItem {
                        required property int index
                        // The row's roles, as the view hands them to a delegate.
                        required property var model

                        Layout.fillWidth: true
                        text: model.name
                        iconName: model.icon
                        selected: index === Shell.currentTabIndex
                        onActivated: Shell.selectTab(model.name, index)
                    }
                }
            }
        }
    }

    Component {
        id: homeScreen
        HomeScreen {
        }
    }
    Component {
        id: liegenschaftenScreen
        LiegenschaftenScreen {
        }
    }
    Component {
        id: statisticsScreen
        StatisticsScreen {
        }
    }
    Component {
        id: uploadScreen
        VBoxLSAuswahlScreen {
        }
    }
}
