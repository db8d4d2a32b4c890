import QtQuick
import QtQuick.Shapes
import Zelvora

// Line icons of our own, drawn on a 24 × 24 grid so they stay sharp at every size.
Item {
    id: icon

    property string name
    property color color: AppPalette.black
    property real size: 24

    // Icon name to path, a JS object.
    readonly property var paths: ({
            "help": "M12 3a9 9 0 1 0 0.01 0 M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-0.7 0.4-1 0.9-1 1.7v0.8 M12 17.2v0.6",
            "bluetooth": "M7 7l10 10-5 4V3l5 4L7 17",
            "qr": "M3 3h7v7H3z M14 3h7v7h-7z M3 14h7v7H3z M14 14h3v3h-3z M18 18h3v3h-3z M6 6h1v1H6z M17 6h1v1h-1z M6 17h1v1H6z",
            "chevronLeft": "M15 4l-8 8 8 8",
            "search": "M10 3a7 7 0 1 0 0.01 0 M15 15l6 6",
            "close": "M5 5l14 14 M19 5L5 19",
            "logout": "M10 4H4v16h6 M9 12h12 M17 8l4 4-4 4",
            "settings": "M19.1 9.3L22 10v4l-2.9 0.7-0.2 0.4 1.6 2.5-2.9 2.9-2.5-1.6-0.4 0.2L14 22h-4l-0.7-2.9-0.4-0.2-2.5 1.6-2.9-2.9 1.6-2.5-0.2-0.4L2 14v-4l2.9-0.7 0.2-0.4-1.6-2.5 2.9-2.9 2.5 1.6 0.4-0.2L10 2h4l0.7 2.9 0.4 0.2 2.5-1.6 2.9 2.9-1.6 2.5z M12 8.8a3.2 3.2 0 1 0 0.01 0",
            "home": "M3 11l9-8 9 8 M5 9.5V21h5v-6h4v6h5V9.5",
            "meter": "M3 11l7-6 7 6 M5 9.5V20h10V9.5 M18 8a2 2 0 1 0 0.01 0 M15 20v-4a3 3 0 0 1 6 0v4",
            "fire": "M12 21c-4 0-7-3-7-7 0-4 4-6 4-11 3 2 4 5 4 7 1-1 2-2 2-4 2 2 4 5 4 8 0 4-3 7-7 7z",
            "cloudUpload": "M7 18H6a4 4 0 0 1 0-8 6 6 0 0 1 11.5-1.5A4.5 4.5 0 0 1 18 18h-1 M12 12v9 M9 15l3-3 3 3",
            "calendar": "M3 5h18v16H3z M3 10h18 M8 3v4 M16 3v4",
            "delete": "M4 6h16 M9 6V3h6v3 M6 6l1 15h10l1-15 M10 10v8 M14 10v8",
            "chevronRight": "M9 4l8 8-8 8",
            "refresh": "M20 12a8 8 0 1 1-2.3-5.7 M20 4v5h-5",
            "real_estate_agent": "M11 9l5-4.5 5 4.5 M12.5 7.8V14h7V7.8 M6 10.5a2.5 2.5 0 1 0 0.01 0 M2 21v-1.5a4 4 0 0 1 8 0V21 M12 17.5h8",
            "real_estate_agent_outlined": "M11 9l5-4.5 5 4.5 M12.5 7.8V14h7V7.8 M6 10.5a2.5 2.5 0 1 0 0.01 0 M2 21v-1.5a4 4 0 0 1 8 0V21 M12 17.5h8",
            "local_fire_department": "M12 21c-4 0-7-3-7-7 0-4 4-6 4-11 3 2 4 5 4 7 1-1 2-2 2-4 2 2 4 5 4 8 0 4-3 7-7 7z",
            "cloud_upload": "M7 18H6a4 4 0 0 1 0-8 6 6 0 0 1 11.5-1.5A4.5 4.5 0 0 1 18 18h-1 M12 12v9 M9 15l3-3 3 3",
            "bluetooth_connected": "M7 7l10 10-5 4V3l5 4L7 17 M3 12h1 M20 12h1",
            "bluetooth_disabled": "M7 7l10 10-5 4V3l5 4-2.5 2 M4 4l16 16",
            "stop": "M6 6h12v12H6z",
            "add": "M12 5v14 M5 12h14",
            "build": "M14.7 6.3a4 4 0 0 0 5 5L21 13l-8 8-4-4 8-8z M4 20l5-5",
            "schedule": "M12 3a9 9 0 1 0 0.01 0 M12 7v5l3 2",
            "warning": "M12 3l10 18H2z M12 10v5 M12 18v0.5",
            "send": "M3 11l18-8-7 18-3-7z"
        })

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: icon.size / 24

        ShapePath {
            strokeColor: icon.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: icon.paths[icon.name] || ""
            }
        }
    }
}
