import QtQuick
import QtQuick.Shapes
import Zelvora

// The countdown ring: a looping sweep inside a circle, with the share of the countdown that is
// left in the accent yellow. Each countdown tick animates it over one second.
Item {
    id: ring

    required property BoxDashboardState dashboard
    // The share shown, 0..1; starts above 1 so the first second fills the ring.
    property real progress: 0
    property real beginValue: 0
    property real endValue: 10

    objectName: "searchProgressLoader"
    width: 100
    height: 100

    Component.onCompleted: {
        dashboard.progressLoaderCreated();
        step.restart();
    }
    Connections {
        target: ring.dashboard
        function onProgressAnimated(beginValue, endValue) {
            ring.beginValue = beginValue;
            ring.endValue = endValue;
            if (ring.visible)
                step.restart();
        }
    }
    NumberAnimation {
        id: step
        target: ring
        property: "progress"
        from: ring.beginValue
        to: ring.endValue
        duration: 1000
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 10 / 255)
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: AppPalette.yellow
            strokeColor: "transparent"
            startX: ring.width / 2
            startY: ring.height / 2
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2
                radiusY: ring.height / 2
                startAngle: -90
                sweepAngle: Math.min(Math.max(ring.progress, 0), 1) * 360
            }
            PathLine {
                x: ring.width / 2
                y: ring.height / 2
            }
        }
    }
    // The looping part: a dot that runs round the inside of the ring.
    Item {
        anchors.fill: parent
        RotationAnimation on rotation  {
            from: 0
            to: 360
            duration: 1500
            loops: Animation.Infinite
            running: ring.visible
        }
        Rectangle {
            x: parent.width / 2 - width / 2
            y: 6
            width: 10
            height: 10
            radius: 5
            color: AppPalette.white
            opacity: 0.8
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 76
        height: 76
        radius: 38
        color: AppPalette.card
    }
}
