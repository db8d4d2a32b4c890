import QtQuick
import QtQuick.Controls

// A screen's scrolling area that keeps the focused field clear of the on-screen keyboard.
// Where the system shrinks the window for the keyboard, the smaller view is enough; where the
// keyboard lies over the window, the covered strip becomes extra room at the bottom.
Flickable {
    id: flickable

    // The height of this area's bottom strip that the keyboard covers.
    property real keyboardInset: Qt.inputMethod.visible ? coveredBy(Qt.inputMethod.keyboardRectangle) : 0
    // Room kept below the focused field, for what shows under it while typing.
    property real focusMargin: 16

    function coveredBy(keyboard) {
        const bottom = flickable.mapToItem(null, 0, flickable.height).y;
        return Math.max(0, Math.min(flickable.height, bottom - keyboard.y));
    }
    // Scrolls just far enough that the item, and the margin under it, are in the uncovered view.
    function reveal(item) {
        if (!item)
            return;
        const area = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        const shown = flickable.height - keyboardInset;
        const lowest = Math.max(0, contentHeight + bottomMargin - flickable.height);
        if (area.y + area.height + focusMargin > contentY + shown)
            contentY = Math.min(lowest, area.y + area.height + focusMargin - shown);
        else if (area.y < contentY)
            contentY = Math.max(0, area.y - focusMargin);
    }
    function focusedDescendant() {
        const focused = Window.activeFocusItem;
        for (let item = focused; item; item = item.parent) {
            if (item === flickable.contentItem)
                return focused;
        }
        return null;
    }
    function revealFocus() {
        reveal(focusedDescendant());
    }
    function inView(item) {
        const area = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        return area.y + area.height > contentY && area.y < contentY + height - keyboardInset;
    }

    clip: true
    contentWidth: width
    bottomMargin: keyboardInset
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
    }

    onKeyboardInsetChanged: revealFocus()
    onHeightChanged: revealFocus()
    // Content growing or shrinking (a row deleted far below) must not pull the page back to a
    // field the reader scrolled away from; a field in view is kept clear.
    onContentHeightChanged: {
        const focused = focusedDescendant();
        if (focused && inView(focused))
            reveal(focused);
    }
    Connections {
        target: flickable.Window.window
        function onActiveFocusItemChanged() {
            flickable.revealFocus();
        }
    }
}
