import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The flats of the opened property.
Page {
    id: screen

    // The opened property.
    property propertyRow lsProperty
    readonly property GetWohnungBloc bloc: ReadingScreens.getWohnungBloc(screen)
    // Set while a flat's meters or the property meters are open: fetch again on return.
    property bool childOpened: false
    // When the property was made available offline; read again after each preparation.
    property string offlineMark: OfflinePreparation.markOf(lsProperty.nr)

    // "Zähler suchen": the screen that opened this one shows the search.
    signal searchRequested

    objectName: "wohnungenScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Wohnungen"
        helpTopic: "Ablesen-Wohnung"
        stack: screen.StackView.view
    }
    Component.onCompleted: if (bloc.kind === GetWohnungBloc.WohnungInitState)
        bloc.fetchWohn()
    StackView.onActivated: {
        if (childOpened) {
            childOpened = false;
            bloc.refreshWohn();
        } else {
            bloc.refreshFacts();
        }
    }

    Connections {
        target: OfflinePreparation
        function onFinished(lsNr) {
            if (lsNr !== screen.lsProperty.nr)
                return;
            screen.offlineMark = OfflinePreparation.markOf(lsNr);
            screen.bloc.refreshWohn();
        }
    }

    function openMeters(component, properties) {
        childOpened = true;
        StackView.view.push(component, properties);
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        LSInfoCard {
            Layout.alignment: Qt.AlignHCenter
            property: screen.lsProperty
            showFlat: false
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            spacing: 0
            visible: propertyProgress.text !== "" || propertyOfflineMark.text !== ""

            Label {
                id: propertyProgress
                objectName: "propertyProgress"
                Layout.fillWidth: true
                visible: text !== ""
                text: screen.bloc.model.totalProgress !== "" ? screen.bloc.model.totalProgress + " Zähler abgelesen" : ""
                textFormat: Text.PlainText
                color: AppPalette.text
                font.bold: true
            }
            Label {
                id: propertyOfflineMark
                objectName: "propertyOfflineMark"
                Layout.fillWidth: true
                visible: text !== ""
                text: screen.offlineMark
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppPalette.hint
                font.pixelSize: 13
            }
        }
        // The buttons wrap under each other in a narrow window.
        Flow {
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            AppButton {
                objectName: "prepareOfflineButton"
                text: "Offline verfügbar machen"
                enabled: !OfflinePreparation.running
                onClicked: OfflinePreparation.prepare(screen.lsProperty)
            }
            AppButton {
                objectName: "flatsMeterSearchButton"
                text: "Zähler suchen"
                onClicked: screen.searchRequested()
            }
        }
        OfflineNoteLine {
            note: screen.bloc.offlineNote
        }
        ListStateArea {
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            loaded: screen.bloc.kind === GetWohnungBloc.WohnungLoaded
            failed: screen.bloc.kind === GetWohnungBloc.WohnungListError
            message: screen.bloc.message
            onRefreshRequested: screen.bloc.refreshWohn()

            WohnungTableView {
                anchors.fill: parent
                tableModel: screen.bloc.model
                onRefreshRequested: screen.bloc.refreshWohn()
                onOpened: row => screen.openMeters(zaehler, {
                            "lsProperty": screen.lsProperty,
                            "flat": screen.bloc.openFlat(row)
                        })
            }
        }
        AppButton {
            objectName: "lsZaehlerButton"
            Layout.alignment: Qt.AlignHCenter
            visible: screen.lsProperty.hatZaehlerLS
            text: "Ligenschaftszähler"
            highlighted: true
            Material.accent: AppPalette.green
            icon.width: 0
            onClicked: screen.openMeters(lsZaehler, {
                    "lsProperty": screen.lsProperty
                })
        }
    }

    Component {
        id: zaehler
        ZaehlerScreen {
        }
    }
    Component {
        id: lsZaehler
        LSZaehlerScreen {
        }
    }
}
