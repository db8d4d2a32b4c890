import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The root of the "Start" tab: greeting, the tiles to the other tabs, logout and settings.
Page {
    id: screen

    readonly property HomeScreenState home: Screens.homeScreenState(screen)
    readonly property MenuBloc menu: Screens.menuBloc(screen)

    objectName: "homeScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Start"
        helpTopic: "Start"
    }
    Component.onCompleted: {
        home.loadAccountData();
        TapCubit.sendData(home.currentDateText());
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: Math.min(screen.width - 32, 800)
            x: (screen.width - width) / 2
            y: 16
            spacing: 12

            CardText {
                objectName: "greeting"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                kind: "textCardBold"
                text: screen.home.greeting
            }
            Repeater {
                model: screen.home.tiles

                SettingsCard {
                    // The row's roles, as the view hands them to a delegate.
                    required property var model

                    objectName: "tile_" + model.name
                    Layout.fillWidth: true
                    text: model.name
                    iconName: model.icon
                    onActivated: screen.home.tapTile(model.name)
                }
            }
            // Logout and settings share the width 7 : 3.
            Item {
                id: row

                readonly property real spacing: 12

                Layout.fillWidth: true
                implicitHeight: 80

                SettingsCardDynamic {
                    objectName: "logoutCard"
                    width: (row.width - row.spacing) * 0.7
                    cardHeight: 80
                    text: "Abmelden"
                    iconName: "logout"
                    onActivated: {
                        console.log("Logout");
                        screen.menu.logoutUser();
                    }
                }
                SettingsCardDynamic {
                    objectName: "settingsCard"
                    x: row.width - width
                    width: (row.width - row.spacing) * 0.3
                    cardHeight: 80
                    text: ""
                    iconName: "settings"
                    Accessible.name: "Einstellungen"
                    onActivated: screen.StackView.view.push(settingScreen)
                }
            }
            // The queued-readings notice goes here.
            SavedZaehlerWerte {
                Layout.fillWidth: true
                onOpened: screen.StackView.view.push(pendingReadings)
            }
            // Below the queue notice: what waits to be sent comes first.
            SettingsCard {
                objectName: "tile_meterSearch"
                Layout.fillWidth: true
                visible: Shell.tabNames.indexOf("Ablesen") >= 0
                text: "Zähler suchen"
                iconName: "search"
                onActivated: screen.StackView.view.push(meterSearch)
            }
        }
    }

    Component {
        id: pendingReadings
        PendingReadingsScreen {
        }
    }
    Component {
        id: meterSearch
        MeterSearchScreen {
        }
    }
    Component {
        id: settingScreen
        SettingScreen {
        }
    }
}
