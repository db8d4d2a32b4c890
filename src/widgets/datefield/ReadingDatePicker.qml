pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// A month calendar of our own: only the days from first to last can be chosen.
Dialog {
    id: picker

    property date first
    property date last
    property date chosen
    signal picked(date day)

    // A date handed over from C++ arrives as a JavaScript Date at midnight UTC (Qt 6.4) or at
    // local midnight (later Qt); west of Greenwich the first reads as the day before. Its
    // calendar day is taken from whichever midnight it is, as a local-midnight Date.
    function calendarDay(given) {
        const utcMidnight = given.getUTCHours() === 0 && given.getUTCMinutes() === 0;
        return utcMidnight ? new Date(given.getUTCFullYear(), given.getUTCMonth(), given.getUTCDate()) : new Date(given.getFullYear(), given.getMonth(), given.getDate());
    }
    function format(day) {
        return Qt.formatDate(day, "dd.MM.yyyy");
    }
    function dayNumber(day) {
        return Math.floor(new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime() / 86400000);
    }
    function selectable(day) {
        return dayNumber(day) >= dayNumber(first) && dayNumber(day) <= dayNumber(last);
    }
    function openWith(firstDay, lastDay, initialDay) {
        first = calendarDay(firstDay);
        last = calendarDay(lastDay);
        chosen = calendarDay(initialDay);
        grid.month = chosen.getMonth();
        grid.year = chosen.getFullYear();
        open();
    }
    function shiftMonth(step) {
        const shown = new Date(grid.year, grid.month + step, 1);
        grid.month = shown.getMonth();
        grid.year = shown.getFullYear();
    }
    readonly property bool canGoBack: new Date(grid.year, grid.month, 1) > new Date(first.getFullYear(), first.getMonth(), 1)
    readonly property bool canGoForward: new Date(grid.year, grid.month, 1) < new Date(last.getFullYear(), last.getMonth(), 1)

    objectName: "datePicker"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Datum wählen"
    onAccepted: picked(chosen)

    // Arrow keys walk the days, a week up or down; Enter takes the chosen one.
    function step(days) {
        const day = new Date(chosen.getFullYear(), chosen.getMonth(), chosen.getDate() + days);
        if (!selectable(day))
            return;
        chosen = day;
        grid.month = day.getMonth();
        grid.year = day.getFullYear();
    }
    footer: DialogButtonBox {
        AppButton {
            objectName: "datePickerCancel"
            text: "Abbrechen"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        AppButton {
            objectName: "datePickerOk"
            text: "OK"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                enabled: picker.canGoBack
                Accessible.name: "Voriger Monat"
                contentItem: AppIcon {
                    name: "chevronLeft"
                    color: AppPalette.text
                    opacity: parent.enabled ? 1 : 0.3
                }
                onClicked: picker.shiftMonth(-1)
            }
            Label {
                objectName: "pickerMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale("de_DE").standaloneMonthName(grid.month) + " " + grid.year
                textFormat: Text.PlainText
                font.bold: true
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: picker.canGoForward
                Accessible.name: "Nächster Monat"
                contentItem: AppIcon {
                    name: "chevronRight"
                    color: AppPalette.text
                    opacity: parent.enabled ? 1 : 0.3
                }
                onClicked: picker.shiftMonth(1)
            }
        }
        DayOfWeekRow {
            locale: Qt.locale("de_DE")
            Layout.fillWidth: true
        }
        MonthGrid {
            id: grid
            objectName: "pickerGrid"
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "Gewählt: " + picker.format(picker.chosen)
            Keys.onLeftPressed: picker.step(-1)
            Keys.onRightPressed: picker.step(1)
            Keys.onUpPressed: picker.step(-7)
            Keys.onDownPressed: picker.step(7)
            Keys.onReturnPressed: picker.accept()
            Keys.onEnterPressed: picker.accept()
            locale: Qt.locale("de_DE")
            Layout.fillWidth: true
            delegate: Label {
                id: dayCell
                // The day's roles, as the grid hands them to a delegate.
                required property var model
                readonly property date day: picker.calendarDay(model.date)
                readonly property bool isChosen: picker.dayNumber(day) === picker.dayNumber(picker.chosen)
                objectName: "day-" + picker.format(day)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: model.day
                opacity: model.month === grid.month ? 1 : 0.35
                enabled: picker.selectable(day)
                color: isChosen ? AppPalette.white : enabled ? AppPalette.text : AppPalette.hint
                font.bold: model.today
                background: Rectangle {
                    radius: width / 2
                    color: dayCell.isChosen ? AppPalette.accent : "transparent"
                }
            }
            onClicked: date => {
                const day = picker.calendarDay(date);
                if (picker.selectable(day))
                    picker.chosen = day;
            }
        }
    }
}
