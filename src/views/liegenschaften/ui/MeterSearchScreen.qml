import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// "Zähler suchen": the meter in front of the reader, by the number printed on it (typed, or
// scanned on phones). A result opens below its property and flat, as the walk would have.
Page {
    id: screen

    readonly property MeterSearchState search: ReadingScreens.meterSearchState(screen)

    function open(row) {
        const hit = search.open(row);
        if (!hit.valid)
            return;
        // Each screen followed by its properties, as StackView takes a path.
        const meterProperties = {
            "lsProperty": hit.lsProperty,
            "openIdent": hit.ident
        };
        if (!hit.propertyMeter)
            meterProperties.flat = hit.flat;
        StackView.view.push([wohnungen, {
                    "lsProperty": hit.lsProperty
                }, hit.propertyMeter ? lsZaehler : zaehler, meterProperties]);
    }

    objectName: "meterSearchScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Zähler suchen"
        helpTopic: "Ablesen-Zähler"
        stack: screen.StackView.view
    }
    Component.onCompleted: numberField.forceActiveFocus()

    Connections {
        target: screen.search
        function onScanned(text) {
            numberField.text = text;
        }
    }
    // Searched while typing, once the fingers rest.
    Timer {
        id: typing
        interval: 200
        onTriggered: screen.search.search(numberField.text)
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

            TextField {
                id: numberField
                objectName: "meterNumberField"
                Layout.fillWidth: true
                placeholderText: "Zählernummer oder ein Teil davon"
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                onTextEdited: typing.restart()
                onAccepted: {
                    typing.stop();
                    screen.search.search(text);
                }
            }
            AppButton {
                objectName: "meterScanButton"
                visible: screen.search.canScan
                text: "Scannen"
                onClicked: screen.search.scan()
            }
        }
        Label {
            objectName: "meterSearchMessage"
            Layout.fillWidth: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            visible: text !== ""
            text: screen.search.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.text
        }
        ListView {
            objectName: "meterSearchResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 800
            Layout.alignment: Qt.AlignHCenter
            clip: true
            model: screen.search.model

            delegate: ListRow {
                id: row
                required property int index
                required property string number
                required property string typ
                required property string raum
                required property string propertyText
                required property string placeText

                objectName: "meterHit_" + number
                Accessible.name: "Zähler " + number + ", " + propertyText + ", " + placeText
                onClicked: screen.open(index)

                TwoLineCell {
                    weight: 1
                    first: row.number
                    second: row.typ + (row.raum ? " · " + row.raum : "")
                    textColour: row.textColour
                }
                TwoLineCell {
                    weight: 2
                    first: row.propertyText
                    second: row.placeText
                    textColour: row.textColour
                }
            }
        }
    }

    Component {
        id: wohnungen
        WohnungenScreen {
            onSearchRequested: screen.StackView.view.pop(screen)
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
