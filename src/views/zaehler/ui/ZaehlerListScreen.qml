import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// A list of meter cards: a flat's meters or the property's own ones.
Page {
    id: screen

    // The opened property and flat; no flat (an invalid row) for the property's own meters.
    property propertyRow lsProperty
    property flatRow flat
    property bool propertyMeters: false
    property string helpTopic
    readonly property GetZaehlerBloc bloc: ReadingScreens.getZaehlerBloc(screen)
    // Set while a meter's readings are open: fetch again on return.
    property bool meterOpened: false
    // A meter to open once the list is shown (a meter found by its number); "" for none.
    property string openIdent

    function openMeter(row) {
        bloc.openMeter(row);
        meterOpened = true;
        StackView.view.push(wertScreen, {
                "lsProperty": lsProperty,
                "flat": flat,
                "meters": bloc.model,
                "startPosition": row
            });
    }

    Connections {
        target: screen.bloc
        function onStateChanged() {
            if (screen.openIdent === "" || screen.bloc.kind !== GetZaehlerBloc.ZaehlerLoaded)
                return;
            const row = screen.bloc.model.rowOf(screen.openIdent);
            screen.openIdent = "";
            if (row >= 0)
                screen.openMeter(row);
        }
    }

    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: screen.title
        helpTopic: screen.helpTopic
        stack: screen.StackView.view
    }
    Component.onCompleted: {
        bloc.open(propertyMeters);
        bloc.fetch();
    }
    StackView.onActivated: {
        if (meterOpened) {
            meterOpened = false;
            bloc.refresh();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        LSInfoCard {
            Layout.alignment: Qt.AlignHCenter
            property: screen.lsProperty
            flat: screen.flat
            showFlat: !screen.propertyMeters
        }
        OfflineNoteLine {
            note: screen.bloc.offlineNote
        }
        ListStateArea {
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            loaded: screen.bloc.kind === GetZaehlerBloc.ZaehlerLoaded
            failed: screen.bloc.kind === GetZaehlerBloc.ZaehlerListError
            message: screen.bloc.message
            onRefreshRequested: screen.bloc.refresh()

            RefreshableListView {
                objectName: "zaehlerList"
                anchors.fill: parent
                spacing: 8
                model: screen.bloc.model
                onRefreshRequested: screen.bloc.refresh()

                delegate: ZaehlerCard {
                    propertyMeter: screen.propertyMeters
                    onOpened: row => screen.openMeter(row)
                }
            }
        }
    }

    Component {
        id: wertScreen
        WertScreen {
        }
    }
}
