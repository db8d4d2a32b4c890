#pragma once

#include <QStringList>

class QQuickItem;
class QQuickWindow;

// What a keyboard or screen-reader user finds on the screen shown: every control a finger can
// use (buttons, switches, fields, tappable cards and rows) must carry a name for the screen
// reader and be reached by pressing Tab. Walks the visible item tree of the window.
class ControlAudit
{
public:
    explicit ControlAudit(QQuickWindow* window);

    // One line per control that has no name or that Tab never reaches; empty when all is well.
    QStringList problems() const;

private:
    // The item that stands for the control a user meets: a tappable area's nearest focusable
    // ancestor, or the control itself.
    static QQuickItem* controlOf(QQuickItem* interactive);
    QList<QQuickItem*> interactiveItems() const;
    // The items Tab visits, pressed round the screen once: controlCount bounds the presses.
    QList<QQuickItem*> tabChain(qsizetype controlCount) const;

    QQuickWindow* m_window;
};
