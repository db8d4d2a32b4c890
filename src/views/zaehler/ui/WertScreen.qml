import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The reading screen: pages through the meters of the list, takes a new reading for the
// meter shown and lists its readings.
Page {
    id: screen

    // The opened property and flat; no flat (an invalid row) for the property's own meters.
    property propertyRow lsProperty
    property flatRow flat
    property ZaehlerListModel meters: null
    property int startPosition: 0
    property int position: startPosition
    // Opened from the queue view to correct a refused reading: its value and queue entry.
    property string correctionValue: ""
    property string correctionEntry: ""
    property string correctionSequence: ""

    readonly property GetZWBloc bloc: ReadingScreens.getZWBloc(screen)
    readonly property ZWUebernahmeFlow uebernahme: ReadingScreens.zwUebernahmeFlow(screen)
    readonly property ReadingDateField dateField: ReadingScreens.readingDateField(screen, GueltigeDatumCubit.bis)
    readonly property int meterCount: meters ? meters.count : 0
    // What the meter card shows while there is no meter list: no meter.
    property meterRow noMeter
    readonly property url pendingReadingsAddress: "qrc:/Zelvora/views/zaehler/ui/PendingReadingsScreen.qml"
    // Values typed but not saved, by meter ident: paging back shows them again.
    property var drafts: ({})

    function identAt(at) {
        return meters ? meters.rowAt(at).ident : "";
    }
    function showMeter() {
        const ident = identAt(position);
        if (ident !== "")
            bloc.showMeter(ident);
    }
    function goTo(newPosition) {
        if (newPosition < 0 || newPosition >= meterCount || newPosition === position)
            return;
        keepDraft();
        bloc.pageChanged(newPosition);
        position = newPosition;
        input.setValue(drafts[identAt(position)] ?? "");
        showMeter();
    }
    function keepDraft() {
        const ident = identAt(position);
        if (input.value !== "")
            drafts[ident] = input.value;
        else
            delete drafts[ident];
    }
    // Back asks first when a typed value would be lost.
    function mayLeave() {
        keepDraft();
        if (Object.keys(drafts).length === 0)
            return true;
        leaveQuestion.ask();
        return false;
    }

    objectName: "wertScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Zählerwert"
        helpTopic: "Ablesen-Wert"
        stack: screen.StackView.view
        leaveCheck: screen.mayLeave
    }
    Component.onCompleted: {
        console.debug("WertScreen build");
        uebernahme.prepare();
        showMeter();
        // A screen opened after another one finds requestLoading still set.
        if (bloc.kind === GetZWBloc.ZWInitState)
            bloc.fetchList();
        if (correctionEntry !== "") {
            bloc.correctQueued(identAt(position), correctionEntry, correctionSequence);
            input.setValue(correctionValue);
        }
    }

    // Tall windows: the readings fill what the pager leaves. Short ones (phones) scroll the
    // whole page, and the readings keep most of a screen's height.
    KeyboardAwareFlickable {
        id: scroller
        objectName: "wertScroller"
        // The save button shows under the value field once a value is typed.
        focusMargin: 72
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 16)

        // What the readings would have left if the page did not scroll.
        readonly property real roomForReadings: height - 16 - lsCard.implicitHeight - (uebernahmeArea.visible ? uebernahmeArea.implicitHeight + column.spacing : 0) - pager.pageHeight - 2 * column.spacing

        ColumnLayout {
            id: column
            width: Math.min(scroller.width - 16, 600)
            height: scroller.contentHeight - 16
            x: (scroller.width - width) / 2
            y: 8
            spacing: 8

            LSInfoCard {
                id: lsCard
                Layout.fillWidth: true
                property: screen.lsProperty
                flat: screen.flat
                showFlat: ReadingNavigation.isZaehlerView
            }
            Loader {
                id: uebernahmeArea
                Layout.fillWidth: true
                active: screen.uebernahme.areaShown
                visible: active
                sourceComponent: UebernahmeButtonArea {
                    flow: screen.uebernahme
                    // By address: the queue view opens reading screens in turn.
                    onQueueRequested: lsNr => screen.StackView.view.push(screen.pendingReadingsAddress, {
                                "filter": lsNr
                            })
                }
            }
            WertPager {
                id: pager
                // The meter's card grows in a narrow window; the entry keeps its room.
                readonly property real pageHeight: Math.max(330, infoCard.implicitHeight + input.implicitHeight + 48)
                Layout.fillWidth: true
                Layout.preferredHeight: pageHeight
                Layout.minimumHeight: pageHeight
                position: screen.position
                count: screen.meterCount
                onMoved: newPosition => screen.goTo(newPosition)

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8

                    ZaehlerWertInfoCard {
                        id: infoCard
                        Layout.fillWidth: true
                        meter: screen.meters ? screen.meters.rowAt(screen.position) : screen.noMeter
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
            OfflineNoteLine {
                note: screen.bloc.offlineNote
            }
            ZaehlerWertList {
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Short windows give the readings most of a screen and scroll to them.
                Layout.minimumHeight: scroller.roomForReadings >= 240 ? 240 : Math.max(240, scroller.height * 0.7)
                bloc: screen.bloc
            }
        }
    }
    DeletionUndoBar {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 16, 600)
        bloc: screen.bloc
    }
    SaveQuestionDialog {
        id: leaveQuestion
        objectName: "leaveQuestion"
        question: "Eingegebenen Wert verwerfen?"
        confirmText: "Verwerfen"
        backText: "Abbrechen"
        onConfirmed: {
            close();
            screen.drafts = {};
            input.setValue("");
            screen.StackView.view.pop();
        }
    }
    Connections {
        target: screen.bloc
        // Save and next: the meter saved is still shown and a next one exists.
        function onAdvanceRequested(ident) {
            if (ident === screen.identAt(screen.position) && screen.position < screen.meterCount - 1) {
                screen.goTo(screen.position + 1);
                input.focusValue();
            }
        }
    }
}
