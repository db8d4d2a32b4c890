import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The property search: the list stores the text under "searchLS" and loads again.
Card {
    id: search

    // The property list's state machine; it stores the text and sends the refresh event.
    property SearchableList bloc
    // The upload property choice sends refreshBoxLS instead of refreshLS.
    property bool boxChoice: false
    property string remembered
    // Redrawn only after a search, a clearing or a notice.
    property bool showClear: false

    function searchFor(text) {
        bloc.search(text, boxChoice);
        showClear = remembered !== "";
    }

    padding: 0
    Material.background: AppPalette.card

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "searchButton"
            Accessible.name: "Suchen"
            contentItem: AppIcon {
                name: "search"
                color: AppPalette.text
            }
            onClicked: search.searchFor(field.text)
        }
        TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "Liegenschaften suchen"
            placeholderTextColor: AppPalette.hint
            background: null
            Accessible.name: "Liegenschaften suchen"
            onTextEdited: search.remembered = text
            onAccepted: search.searchFor(text)
        }
        ToolButton {
            objectName: "clearSearchButton"
            visible: search.showClear
            Accessible.name: "Suche leeren"
            contentItem: AppIcon {
                name: "close"
                color: AppPalette.text
            }
            onClicked: {
                field.clear();
                search.remembered = "";
                search.showClear = false;
                search.bloc.clearSearch(search.boxChoice);
            }
        }
    }
}
