import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The meter pager: the page of the meter at `position` between back and forward arrows,
// dots below; on touch screens a horizontal swipe turns the page as well.
Item {
    id: pager

    property int position: 0
    property int count: 0
    default property alias page: pageArea.data
    signal moved(int position)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ToolButton {
                objectName: "previousMeter"
                enabled: pager.position > 0
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Vorheriger Zähler"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: AppIcon {
                    name: "chevronLeft"
                    color: AppPalette.accent
                    opacity: parent.enabled ? 1 : 0.3
                }
                onClicked: pager.moved(pager.position - 1)
            }
            Item {
                id: pageArea
                Layout.fillWidth: true
                Layout.fillHeight: true

                DragHandler {
                    target: null
                    acceptedDevices: PointerDevice.TouchScreen
                    xAxis.enabled: true
                    yAxis.enabled: false
                    onActiveChanged: {
                        if (active)
                            return;
                        const distance = centroid.position.x - centroid.pressPosition.x;
                        if (distance > 80)
                            pager.moved(pager.position - 1);
                        else if (distance < -80)
                            pager.moved(pager.position + 1);
                    }
                }
            }
            ToolButton {
                objectName: "nextMeter"
                enabled: pager.position < pager.count - 1
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Nächster Zähler"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: AppIcon {
                    name: "chevronRight"
                    color: AppPalette.accent
                    opacity: parent.enabled ? 1 : 0.3
                }
                onClicked: pager.moved(pager.position + 1)
            }
        }
        PageIndicator {
            objectName: "meterDots"
            Layout.alignment: Qt.AlignHCenter
            count: pager.count
            currentIndex: pager.position
            Accessible.name: "Zähler " + (pager.position + 1) + " von " + pager.count
        }
    }
}
