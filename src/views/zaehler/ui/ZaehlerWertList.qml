pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The readings of the meter shown, newest first, as the reading-list state machine has them.
Card {
    id: card

    required property GetZWBloc bloc
    readonly property bool loaded: bloc.kind === GetZWBloc.ZWLoaded
    readonly property bool failed: bloc.kind === GetZWBloc.ZWError

    objectName: "readingListCard"
    padding: 8
    Material.background: AppPalette.card

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CustomTableHeader {
            Layout.fillWidth: true
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 1
            color: AppPalette.text
            opacity: 0.3
        }
        RefreshableListView {
            id: list
            objectName: "readingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: card.loaded
            flickableDirection: Flickable.VerticalFlick
            model: card.loaded ? card.bloc.model : null
            onRefreshRequested: card.bloc.refreshList()

            delegate: ZaehlerWertRow {
                width: list.width
                onDeleteRequested: card.bloc.deleteReading(index)
            }
            remove: Transition {
                NumberAnimation {
                    property: "opacity"
                    to: 0
                    duration: 300
                }
            }
            displaced: Transition {
                NumberAnimation {
                    property: "y"
                    duration: 300
                }
            }
        }
        CardText {
            objectName: "readingListError"
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: card.failed
            text: card.bloc.errorText
        }
        CircularLoader {
            Layout.alignment: Qt.AlignHCenter
            visible: !card.loaded && !card.failed
        }
        Item {
            Layout.fillHeight: true
            visible: !card.loaded
        }
    }
}
