import QtQuick
import QtQuick.Shapes
import Zelvora

// The icon of a file kind ("pdf", "xml", "csv", "image", "video"); nothing for "".
Item {
    id: icon

    property string kind
    property real size: 28
    // Reads the theme too: an unknown kind is drawn in the text colour, which follows it.
    readonly property color tint: AppPalette.light, AppPalette.fileKind(kind)

    objectName: "fileKindIcon"
    visible: kind !== ""
    implicitWidth: visible ? size : 0
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: icon.size / 24

        ShapePath {
            strokeColor: icon.tint
            strokeWidth: 1.6
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            // A sheet with a folded corner; an image shows hills, a video a play mark.
            PathSvg {
                path: {
                    const sheet = "M6 2h8l5 5v15H6z M14 2v5h5";
                    if (icon.kind === "image")
                        return sheet + " M8 19l3-4 2 2 2-3 3 5z M10 11a1.2 1.2 0 1 0 0.01 0";
                    if (icon.kind === "video")
                        return sheet + " M10 11v7l6-3.5z";
                    return sheet;
                }
            }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: icon.size * 0.12
        visible: icon.kind === "pdf" || icon.kind === "xml" || icon.kind === "csv"
        text: icon.kind.toUpperCase()
        textFormat: Text.PlainText
        color: icon.tint
        font.pixelSize: icon.size * 0.26
        font.bold: true
    }
}
