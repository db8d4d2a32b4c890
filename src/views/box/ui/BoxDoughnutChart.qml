import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtCharts
import Zelvora

// A doughnut chart of the box's meters: one segment per row with its count inside, the
// legend on the left, and the tapped segment's label for three seconds.
Card {
    id: card

    property bool ready: false
    property string title
    required property ChartRowsModel rows
    // The type chart colours its segments by type; the manufacturer chart takes the palette.
    property bool ownColors: false

    function rebuild() {
        series.clear();
        legend.clear();
        for (let i = 0; i < rows.count; ++i) {
            const slice = series.append(String(rows.valueAt(i)), rows.valueAt(i));
            if (ownColors)
                slice.color = rows.colorAt(i);
            slice.labelVisible = true;
            slice.labelPosition = PieSlice.LabelInsideNormal;
            slice.labelFont.pixelSize = 12;
        }
        // The palette colours the segments once all are in.
        for (let i = 0; i < series.count; ++i)
            legend.append({
                    "label": rows.labelAt(i),
                    "swatch": series.at(i).color.toString()
                });
    }

    padding: 4
    Material.background: AppPalette.card
    Component.onCompleted: rebuild()

    Connections {
        target: card.rows
        function onRowsChanged() {
            card.rebuild();
        }
    }
    ListModel {
        id: legend
    }

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !card.ready
    }
    RowLayout {
        anchors.fill: parent
        visible: card.ready
        spacing: 4

        ListView {
            objectName: card.objectName + "Legend"
            Layout.preferredWidth: parent.width * 0.35
            Layout.fillHeight: true
            Layout.topMargin: 30
            clip: true
            model: legend
            delegate: RowLayout {
                id: entry
                required property string label
                required property string swatch
                width: ListView.view.width
                spacing: 4
                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    color: entry.swatch
                }
                Label {
                    Layout.fillWidth: true
                    text: entry.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppPalette.text
                    elide: Text.ElideRight
                }
            }
            ScrollBar.vertical: ScrollBar {
            }
        }
        ChartView {
            id: chart
            Layout.fillWidth: true
            Layout.fillHeight: true
            title: card.title
            titleColor: AppPalette.text
            backgroundColor: "transparent"
            legend.visible: false
            antialiasing: true
            margins {
                top: 0
                bottom: 0
                left: 0
                right: 0
            }

            PieSeries {
                id: series
                holeSize: 0.45
                size: 0.95
                onClicked: slice => {
                    for (let i = 0; i < series.count; ++i) {
                        if (series.at(i) === slice) {
                            tip.text = card.rows.labelAt(i);
                            tip.open();
                        }
                    }
                }
            }
        }
    }
    ToolTip {
        id: tip
        objectName: card.objectName + "Tooltip"
        timeout: 3000
        x: (card.width - width) / 2
        y: card.height / 2
        contentItem: Label {
            text: tip.text
            textFormat: Text.PlainText
            color: AppPalette.black
            font.pixelSize: 12
            padding: 5
        }
        background: Rectangle {
            color: AppPalette.white
            radius: 4
        }
    }
}
