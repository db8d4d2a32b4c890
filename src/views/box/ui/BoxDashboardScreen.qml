import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQml.Models
import Zelvora

// The dashboard of one box: "Geräte" with the way to the device screen and the charts of the
// meters the box knows, "Scan" with the countdown, the scan count and the charts of the scan.
Page {
    id: screen

    required property string deviceId
    required property string deviceName
    // Chosen from the scan table: the page connects the device when it is built.
    property bool connectOnOpen: false
    // Made once the page has its device; the body waits for it.
    property BoxDashboardState screenState: null
    property bool deviceScreenOpen: false

    objectName: "boxDashboardScreen"
    background: Rectangle {
        color: AppPalette.boxPage
    }
    Component.onCompleted: {
        screenState = BoxScreens.dashboardState(screen, deviceId, deviceName);
        screenState.open(connectOnOpen);
    }
    StackView.onActivated: {
        if (deviceScreenOpen) {
            deviceScreenOpen = false;
            screenState.deviceScreenClosed();
        }
    }

    header: ToolBar {
        Material.background: AppPalette.boxBar
        Material.elevation: 0

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                ToolButton {
                    objectName: "backButton"
                    Accessible.name: "Zurück"
                    contentItem: AppIcon {
                        name: "chevronLeft"
                        color: AppPalette.accent
                    }
                    onClicked: screen.StackView.view.pop()
                }
                Label {
                    objectName: "appBarTitle"
                    Layout.fillWidth: true
                    text: "Box: " + screen.deviceName
                    textFormat: Text.PlainText
                    font.pixelSize: PlatformFacts.isIOS ? 14 : 16
                    font.bold: true
                    color: AppPalette.accent
                    elide: Text.ElideRight
                }
                BleAppBarConnectionBtns {
                    deviceId: screen.deviceId
                }
                AppBarHelpModal {
                    topic: "BLE-Dashboard"
                }
            }
            BoxTabBar {
                Layout.fillWidth: true
                names: ["Geräte", "Scan"]
                onTabTapped: index => screen.screenState.selectTab(index)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.screenState !== null
        sourceComponent: body
    }

    Component {
        id: body

        RefreshableListView {
            id: list
            objectName: "dashboardList"
            width: Math.min(parent ? parent.width : 800, 800)
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            height: parent ? parent.height : 0
            spacing: 5
            topMargin: 5
            onRefreshRequested: screen.screenState.refresh()
            model: ObjectModel {
                Loader {
                    width: list.width
                    sourceComponent: screen.screenState.geraeteTab ? manageCard : searchIndicator
                }
                BoxDoughnutChart {
                    objectName: "typeChart"
                    width: list.width
                    height: screen.height * 0.3
                    ready: screen.screenState.typeChartReady
                    title: screen.screenState.typeChartTitle
                    rows: screen.screenState.typeChart
                    ownColors: true
                }
                BoxDoughnutChart {
                    objectName: "herstellerChart"
                    width: list.width
                    height: screen.height * 0.3
                    ready: screen.screenState.herstellerChartReady
                    title: "Hersteller"
                    rows: screen.screenState.herstellerChart
                }
            }
        }
    }
    Component {
        id: manageCard
        SettingsCardDynamic {
            objectName: "manageDevicesCard"
            text: "Geräte verwalten"
            iconName: "build"
            cardHeight: 110
            onActivated: {
                if (screen.screenState.manageDevices()) {
                    screen.deviceScreenOpen = true;
                    screen.StackView.view.push(deviceScreen, {
                            "deviceId": screen.deviceId,
                            "deviceName": screen.deviceName
                        });
                }
            }
        }
    }
    Component {
        id: searchIndicator
        AnimatedSearchIndicator {
            dashboard: screen.screenState
        }
    }
    Component {
        id: deviceScreen
        BleDeviceScreen {
        }
    }
}
