import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The reading screen: pages through the meters of the list, takes a new reading for the
// meter shown and lists its readings.
Page {
    id: screen

    // The opened property's and flat's row values, JS objects.
    property var lsProperty: ({})
    property var flat: null
    property ZaehlerListModel meters: null
    property int startPosition: 0
    property int position: startPosition

    readonly property GetZWBloc bloc: ReadingScreens.getZWBloc(screen)
    readonly property ZWUebernahmeFlow uebernahme: ReadingScreens.zwUebernahmeFlow(screen)
    readonly property ReadingDateField dateField: ReadingScreens.readingDateField(screen, GueltigeDatumCubit.bis)
    readonly property int meterCount: meters ? meters.count : 0

    function showMeter() {
        const meter = meters ? meters.get(position) : null;
        if (meter && meter.ident !== undefined)
            bloc.showMeter(meter.ident);
    }
    function goTo(newPosition) {
        if (newPosition < 0 || newPosition >= meterCount || newPosition === position)
            return;
        bloc.pageChanged(newPosition);
        position = newPosition;
        input.clearValue();
        showMeter();
    }

    objectName: "wertScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Zählerwert"
        helpTopic: "Ablesen-Wert"
        stack: screen.StackView.view
    }
    Component.onCompleted: {
        console.debug("WertScreen build");
        uebernahme.prepare();
        showMeter();
        // A screen opened after another one finds requestLoading still set.
        if (bloc.kind === GetZWBloc.ZWInitState)
            bloc.fetchList();
    }

    ColumnLayout {
        width: Math.min(parent.width - 16, 600)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8

        LSInfoCard {
            Layout.fillWidth: true
            property: screen.lsProperty
            flat: screen.flat
            showFlat: Globals.isZaehlerView
        }
        Loader {
            Layout.fillWidth: true
            active: screen.uebernahme.areaShown
            visible: active
            sourceComponent: UebernahmeButtonArea {
                flow: screen.uebernahme
            }
        }
        WertPager {
            Layout.fillWidth: true
            Layout.preferredHeight: 330
            position: screen.position
            count: screen.meterCount
            onMoved: newPosition => screen.goTo(newPosition)

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                ZaehlerWertInfoCard {
                    Layout.fillWidth: true
                    meter: screen.meters ? screen.meters.get(screen.position) : ({})
                }
                WertInputArea {
                    id: input
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    bloc: screen.bloc
                    dateField: screen.dateField
                }
            }
        }
        ZaehlerWertList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 160
            bloc: screen.bloc
        }
    }
}
