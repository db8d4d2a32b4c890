import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The one message area of the window: a queue of snack bars on the desktop, a toast layer on
// phones; one notice at a time, the next when it times out or is dismissed.
Item {
    id: area

    // Messenger kinds.
    readonly property int kindError: 0
    readonly property int kindOfflineTop: 1
    readonly property int kindSuccess: 2
    readonly property int kindInfo: 3
    readonly property int kindAttention: 4

    readonly property bool toastLayer: Globals.isMobile || Globals.isWeb
    property var queue: []
    property var current: null

    function colourOf(kind) {
        switch (kind) {
        case kindSuccess:
            return "#81C784";
        case kindInfo:
            return "#64B5F6";
        case kindAttention:
            return Globals.yellowColor;
        default:
            return "#EF5350";
        }
    }
    function enqueue(kind, text) {
        queue.push({
                "kind": kind,
                "text": text
            });
        if (!current)
            showNext();
    }
    function showNext() {
        if (queue.length === 0) {
            current = null;
            return;
        }
        current = queue.shift();
        // 10 s 3 ms 3 µs for the attention bar; a timer counts whole milliseconds.
        displayTimer.interval = current.kind === kindAttention ? 10003 : toastLayer ? 3000 : 4000;
        displayTimer.restart();
    }
    function dismiss() {
        displayTimer.stop();
        showNext();
    }

    Connections {
        target: Messages
        function onMessageRequested(kind, text) {
            area.enqueue(kind, text);
        }
    }
    Timer {
        id: displayTimer
        onTriggered: area.showNext()
    }

    // Desktop snack bar, and the floating attention bar everywhere.
    Rectangle {
        id: snackBar
        objectName: "snackBar"
        readonly property bool floating: area.current !== null && area.current.kind === area.kindAttention
        visible: area.current !== null && (!area.toastLayer || floating)
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: floating ? 12 : 0
        width: floating ? parent.width - 24 : parent.width
        height: snackRow.implicitHeight + 28
        radius: floating ? 10 : 0
        color: area.current ? area.colourOf(area.current.kind) : "transparent"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: snackText.text

        RowLayout {
            id: snackRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8

            Label {
                id: snackText
                objectName: "snackBarText"
                Layout.fillWidth: true
                text: area.current ? area.current.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: snackBar.floating ? "black" : "white"
                font.pixelSize: snackBar.floating ? 18 : 14
            }
            Button {
                objectName: "snackBarOk"
                visible: snackBar.floating
                flat: true
                text: "Ok"
                onClicked: area.dismiss()
            }
        }
    }

    // Phone toast: a rounded notice at the bottom, or at the top for "Offline".
    Rectangle {
        id: toast
        objectName: "toast"
        readonly property bool atTop: area.current !== null && area.current.kind === area.kindOfflineTop
        visible: area.toastLayer && area.current !== null && area.current.kind !== area.kindAttention
        anchors.horizontalCenter: parent.horizontalCenter
        y: atTop ? 48 : parent.height - height - 64
        width: Math.min(toastText.implicitWidth + 32, parent.width - 48)
        height: toastText.implicitHeight + 20
        radius: height / 2
        color: area.current ? area.colourOf(area.current.kind) : "transparent"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: toastText.text

        Label {
            id: toastText
            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, area.width - 80)
            horizontalAlignment: Text.AlignHCenter
            text: area.current ? area.current.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 16
        }
    }
}
