#include "ControlAudit.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Controls a user types into or presses. Read-only text and decoration are not among them.
bool isControl(const QQuickItem* item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
        item->inherits("QQuickSlider") || item->inherits("QQuickSpinBox")) {
        return true;
    }
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        return !item->property("readOnly").toBool();
    }
    return false;
}

// Plain items made tappable by a MouseArea or a TapHandler.
bool isTapArea(const QQuickItem* item)
{
    if (item->inherits("QQuickMouseArea")) {
        return true;
    }
    const QList<QObject*> children = item->children();
    return std::any_of(children.begin(), children.end(), [](const QObject* child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool();
    });
}

// Kept from assistive technology on purpose (Accessible.ignored): a background that only
// takes the focus away, a tap beside a switch that does nothing.
bool isIgnored(const QQuickItem* item)
{
    // The attached Accessible object is a child of its item.
    const QList<QObject*> children = item->children();
    return std::any_of(children.begin(), children.end(), [](const QObject* child) {
        return child->inherits("QQuickAccessibleAttached") && child->property("ignored").toBool();
    });
}

bool isAncestorOrSelf(const QQuickItem* ancestor, const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor) {
            return true;
        }
    }
    return false;
}

// The name a screen reader announces. Once assistive technology is on, Qt names a button by
// its text and a field by its placeholder unless Accessible.name says otherwise; the offscreen
// platform has no such technology, so those defaults are taken here as Qt would take them.
QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty() && item->inherits("QQuickAbstractButton")) {
        name = item->property("text").toString().trimmed();
    }
    if (name.isEmpty() && item->inherits("QQuickTextField")) {
        name = item->property("placeholderText").toString().trimmed();
    }
    return name;
}

QString describe(const QQuickItem* item)
{
    const QPointF scenePos = item->mapToScene(QPointF(0, 0));
    QString description = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty()) {
        description += QStringLiteral(" \"") + item->objectName() + QLatin1Char('"');
    }
    const QString text = item->property("text").toString();
    if (!text.isEmpty()) {
        description += QStringLiteral(" text \"") + text + QLatin1Char('"');
    }
    return description + QStringLiteral(" at %1,%2").arg(scenePos.x()).arg(scenePos.y());
}

// On the window, not on a page slid out of it or a list row scrolled away.
bool isOnWindow(const QQuickItem* item)
{
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return scene.intersects(QRectF(QPointF(0, 0), item->window()->size()));
}

void collect(QQuickItem* item, QList<QQuickItem*>& found)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() == 0) {
        return;
    }
    if ((isControl(item) || isTapArea(item)) && !isIgnored(item) && isOnWindow(item)) {
        found.append(item);
        // A control's own parts (a spin box's field, a button's content) belong to it.
        if (isControl(item)) {
            return;
        }
    }
    for (QQuickItem* child : item->childItems()) {
        collect(child, found);
    }
}
} // namespace

ControlAudit::ControlAudit(QQuickWindow* window) : m_window(window) {}

QQuickItem* ControlAudit::controlOf(QQuickItem* interactive)
{
    if (isControl(interactive)) {
        return interactive;
    }
    for (QQuickItem* item = interactive; item; item = item->parentItem()) {
        if (item->activeFocusOnTab()) {
            return item;
        }
    }
    return interactive;
}

QList<QQuickItem*> ControlAudit::interactiveItems() const
{
    QList<QQuickItem*> found;
    // Popups and dialogs live in the overlay, a sibling of the content item.
    QQuickItem* root = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                             : m_window->contentItem();
    collect(root, found);
    return found;
}

QList<QQuickItem*> ControlAudit::tabChain(qsizetype controlCount) const
{
    QList<QQuickItem*> chain;
    m_window->contentItem()->forceActiveFocus();
    // Each control once, and then some: a cycle returns to its first item.
    const qsizetype limit = controlCount * 2 + 8;
    for (qsizetype press = 0; press < limit; ++press) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        QQuickItem* focused = m_window->activeFocusItem();
        if (!focused || (!chain.isEmpty() && focused == chain.first())) {
            break;
        }
        chain.append(focused);
    }
    return chain;
}

QStringList ControlAudit::problems() const
{
    QStringList found;
    const QList<QQuickItem*> usable = interactiveItems();
    const QList<QQuickItem*> chain = tabChain(usable.size());
    for (QQuickItem* interactive : usable) {
        QQuickItem* control = controlOf(interactive);
        if (accessibleName(control).isEmpty()) {
            found << describe(control) + QStringLiteral(": no accessible name");
        }
        const bool reached = std::any_of(chain.begin(), chain.end(), [control](QQuickItem* item) {
            return isAncestorOrSelf(control, item);
        });
        if (!reached) {
            found << describe(control) + QStringLiteral(": not reached by Tab");
        }
    }
    found.removeDuplicates();
    return found;
}
