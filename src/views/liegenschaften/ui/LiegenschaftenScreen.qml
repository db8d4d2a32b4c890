import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The properties the user may read; the entry to reading.
Page {
    id: screen

    readonly property GetLSBloc bloc: ReadingScreens.getLSBloc(screen)
    // Set while a property's flats are open, so the list is fetched again on return.
    property bool propertyOpened: false

    objectName: "liegenschaftenScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: StartScreenAppBar {
        title: "Liegenschaften"
        helpTopic: "Ablesen-Liegenschaften"
    }
    Component.onCompleted: if (bloc.kind === GetLSBloc.LSInitState)
        bloc.fetchLS()
    StackView.onActivated: {
        if (propertyOpened) {
            propertyOpened = false;
            bloc.refreshLS();
        } else {
            bloc.refreshFacts();
        }
    }

    function openSearch() {
        StackView.view.push(meterSearch);
    }

    Connections {
        target: OfflinePreparation
        function onFinished() {
            screen.bloc.refreshFacts();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            ZelvoraSearchWidget {
                Layout.fillWidth: true
                bloc: screen.bloc
            }
            AppButton {
                objectName: "meterSearchButton"
                text: "Zähler suchen"
                onClicked: screen.openSearch()
            }
        }
        OfflineNoteLine {
            note: screen.bloc.offlineNote
        }
        ListStateArea {
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            loaded: screen.bloc.kind === GetLSBloc.LSLoaded
            failed: screen.bloc.kind === GetLSBloc.LSListError
            message: screen.bloc.message
            onRefreshRequested: screen.bloc.refreshLS()

            LSTableView {
                anchors.fill: parent
                tableModel: screen.bloc.model
                onRefreshRequested: screen.bloc.refreshLS()
                onPrepareRequested: row => OfflinePreparation.prepare(screen.bloc.model.rowAt(row))
                onOpened: row => {
                    const property = screen.bloc.openProperty(row);
                    screen.propertyOpened = true;
                    screen.StackView.view.push(wohnungen, {
                            "lsProperty": property
                        });
                }
            }
        }
    }

    Component {
        id: wohnungen
        WohnungenScreen {
            onSearchRequested: screen.openSearch()
        }
    }
    Component {
        id: meterSearch
        MeterSearchScreen {
        }
    }
}
